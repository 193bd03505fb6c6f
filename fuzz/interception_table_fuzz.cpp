// Whatever the bytes of a crop-interception table (and a valid picture table behind it), the
// loader loads them or raises a Fault that names the file and the line.
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/support/fuzz_folder.h"
#include "platform/fault.h"
#include "tables/loaders.h"

using namespace tillora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int c = size && (data[0] & 1);
    if (size) ++data, --size;
    static auto tables = std::make_unique<ScenarioTables>();
    static TableCache cache;
    static const bool pictures = [] {
        std::string rows = "heading\r\n";
        for (int code = 0; code < 100; ++code) rows += "e\r\n";
        fuzz::put("picture_GW.tab", rows);
        fuzz::put("picture_SW.tab", rows);
        return true;
    }();
    (void)pictures;
    ProcessValues pv = fuzz::process_values(c);
    fuzz::put(std::string("crop") + pv.Kompartiment_Kennung[c] + "Interception.Tab", data, size);
    try {
        lade_moegliche_BBCH_Stadien_und_crop_interception(pv, *tables, cache, c);
    } catch (const Fault& f) {
        const std::string m = f.what();
        if (m.find("Interception.Tab") == std::string::npos) std::abort();
        if (m.find("line ") == std::string::npos) std::abort();
    }
    return 0;
}
