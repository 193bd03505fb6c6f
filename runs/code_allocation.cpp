#include "runs/code_allocation.h"

#include "tables/text_reading.h"

namespace tillora {

void Kode_zuordnen(Tillora& window, int c, double R, bool process_events) {
    List& codes = window.L_BBCH_Kode.at(static_cast<std::size_t>(c));
    const std::vector<std::string>& entries = codes.entries();
    const int n = codes.count();
    int k = 0;
    // Entries are compared as numbers: "05" is 5.
    while (k < n - 1 && leading_number(entries[static_cast<std::size_t>(k)]) < R) ++k;
    if (n > 0) {
        codes.select(k);
        if (process_events) window.host.process_events();
    }
}

}  // namespace tillora
