/*
 * Walks the code list from position 0, or from the cursor when R is not below the cursor's code.
 * It steps past entries smaller than R and stops at the last entry, then records R and the
 * position and selects that entry.
 */
#include "runs/code_allocation.h"

namespace tillora {

void Kode_zuordnen(Tillora& window, int c, double R, bool process_events, CodeCursor* cursor) {
    List& codes = window.L_BBCH_Kode.at(static_cast<std::size_t>(c));
    const std::vector<std::string>& entries = codes.entries();
    const int n = codes.count();
    int k = cursor && R >= cursor->R ? cursor->position : 0;
    // Entries are compared as numbers: the entry 05 is 5.
    while (k < n - 1 && code_number(entries[static_cast<std::size_t>(k)]) < R) ++k;
    if (cursor) *cursor = {R, k};
    if (n > 0) {
        codes.select(k);
        if (process_events) window.host.process_events();
    }
}

}  // namespace tillora
