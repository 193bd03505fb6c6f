// Whatever the bytes of a climate file, the loader builds the statistic or raises a Fault that
// names the file and the line.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/support/fuzz_folder.h"
#include "platform/fault.h"
#include "tables/climate_files.h"

using namespace tillora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto tables = std::make_unique<ScenarioTables>();
    static const bool others = [] {
        fuzz::put_climate_headings();
        return true;
    }();
    (void)others;
    ProcessValues pv = fuzz::process_values(0);
    fuzz::put("climate files/H_13.cli", data, size);
    try {
        lade_Klimadateien(pv, *tables, [] {});
    } catch (const Fault& f) {
        const std::string m = f.what();
        if (m.find("H_13.cli") == std::string::npos || m.find("line") == std::string::npos)
            std::abort();
    }
    return 0;
}
