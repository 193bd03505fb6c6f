#include "runs/code_allocation.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tables/text_reading.h"

namespace tillora {

namespace {

// The entries of a code list read as numbers ("05" is 5), kept while the list stays the same,
// with the last code allocated against them and its position: the exports allocate the codes 0
// to 99 in turn against each list.
struct CodeNumbers {
    std::uint64_t revision = 0;  // of the list they were read from; no two list states share one
    std::vector<double> numbers;
    double last_R = 0;
    int last_position = 0;
};

CodeNumbers& code_numbers(const List& codes) {
    static CodeNumbers c;
    if (c.revision != codes.revision()) {
        c.numbers.clear();
        for (const std::string& e : codes.entries()) c.numbers.push_back(leading_number(e));
        c.revision = codes.revision();
        c.last_R = 0;
        c.last_position = 0;
    }
    return c;
}

const std::array<std::string, 100> kRequestedCodeTexts = [] {
    std::array<std::string, 100> texts;
    for (std::size_t R = 0; R < texts.size(); ++R) texts[R] = std::to_string(R);
    return texts;
}();

}  // namespace

const std::string& requested_code_text(int R) {
    return kRequestedCodeTexts.at(static_cast<std::size_t>(R));
}

void Kode_zuordnen(Tillora& window, int c, double R, bool process_events) {
    List& codes = window.L_BBCH_Kode.at(static_cast<std::size_t>(c));
    CodeNumbers& known = code_numbers(codes);
    const std::vector<double>& numbers = known.numbers;
    const int n = codes.count();
    // The first position whose code is at least R, the last one when none is. Every position
    // before the one found for a smaller R holds a code below that R, so the search for a
    // larger R may start there.
    int k = R >= known.last_R ? known.last_position : 0;
    while (k < n - 1 && numbers[static_cast<std::size_t>(k)] < R) ++k;
    known.last_R = R;
    known.last_position = k;
    if (n > 0) {
        codes.select(k);
        if (process_events) window.host.process_events();
    }
}

}  // namespace tillora
