// Whatever the bytes of a stage-date table, the loader loads them or raises a Fault that names
// the file and the line.
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/support/fuzz_folder.h"
#include "platform/fault.h"
#include "tables/loaders.h"

using namespace tillora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the compartment and the location index.
    const int mode = size ? data[0] : 0;
    if (size) ++data, --size;
    const int c = mode & 1;
    static auto tables = std::make_unique<ScenarioTables>();
    static TableCache cache;
    ProcessValues pv = fuzz::process_values(c);
    fuzz::put(std::string("BBCH") + pv.Kompartiment_Kennung[c] + "Z.tab", data, size);
    try {
        load_stage_date_table(pv, *tables, cache, "Z", (mode >> 1) & 15);
    } catch (const Fault& f) {
        const std::string m = f.what();
        if (m.find(".tab") == std::string::npos || m.find("line ") == std::string::npos)
            std::abort();
    }
    return 0;
}
