// Whatever the bytes of a picture table, the loader loads them or raises a Fault that names the
// file and the line.
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/support/fuzz_folder.h"
#include "platform/fault.h"
#include "tables/loaders.h"

using namespace tillora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto tables = std::make_unique<ScenarioTables>();
    static TableCache cache;
    ProcessValues pv = fuzz::process_values(0);
    fuzz::put("picture_GW.tab", data, size);
    try {
        lade_Picture_tab(pv, *tables, cache);
    } catch (const Fault& f) {
        const std::string m = f.what();
        if (m.find("picture_GW.tab") == std::string::npos || m.find("line ") == std::string::npos)
            std::abort();
    }
    return 0;
}
