#include "runs/code_allocation.h"

#include <cstdint>
#include <vector>

#include "tables/text_reading.h"

namespace tillora {

namespace {

// The entries of a code list read as numbers ("05" is 5), kept while the list stays the same:
// the exports allocate a hundred codes against each list.
const std::vector<double>& code_numbers(const List& codes) {
    static const List* list = nullptr;
    static std::uint64_t revision = 0;
    static std::vector<double> numbers;
    if (list != &codes || revision != codes.revision()) {
        numbers.clear();
        for (const std::string& e : codes.entries()) numbers.push_back(leading_number(e));
        list = &codes;
        revision = codes.revision();
    }
    return numbers;
}

}  // namespace

void Kode_zuordnen(Tillora& window, int c, double R, bool process_events) {
    List& codes = window.L_BBCH_Kode.at(static_cast<std::size_t>(c));
    const std::vector<double>& numbers = code_numbers(codes);
    const int n = codes.count();
    int k = 0;
    while (k < n - 1 && numbers[static_cast<std::size_t>(k)] < R) ++k;
    if (n > 0) {
        codes.select(k);
        if (process_events) window.host.process_events();
    }
}

}  // namespace tillora
