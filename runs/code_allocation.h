#pragma once
// `Kode_zuordnen`: allocates a requested BBCH code to an entry of the code list.
#include <charconv>
#include <string_view>

#include "mainwindow/main_window.h"

namespace tillora {

// Where the search for the next requested code may start, while the code list stays as it is:
// the exports ask for the codes 0 to 99 in turn, and every position before the one found for a
// code holds a smaller code.
struct CodeCursor {
    double R = 0;      // the code asked for last
    int position = 0;  // the position found for it
};

// Selects in L_BBCH_Kode(c) the first listed code at or above R, else the last listed code; the
// selection raises the code handler. With `process_events`, pending window events are processed
// after the selection. An empty code list selects nothing and leaves the result fields alone.
// A `cursor` kept over the requests of one code list lets the search start where the last
// one ended.
void Kode_zuordnen(Tillora& window, int c, double R, bool process_events,
                   CodeCursor* cursor = nullptr);

// A requested code as the exports write it: plain decimal digits.
class RequestedCode {
public:
    explicit RequestedCode(int R)
        : size_(static_cast<std::size_t>(std::to_chars(text_, text_ + sizeof text_, R).ptr -
                                         text_)) {}
    operator std::string_view() const { return {text_, size_}; }

private:
    char text_[12];
    std::size_t size_;
};

}  // namespace tillora
