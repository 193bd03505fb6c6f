/*
 * Flattens multi-line captions to one line and hooks a label so that each changed caption is
 * passed to a callback.
 */
#include "runs/progress_echo.h"

#include <utility>

namespace tillora {

std::string one_line_caption(const std::string& caption) {
    std::string line;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // A CR LF pair becomes one separator and a lone CR or LF a blank: "A\r\nB\rC" gives A, the
        // separator, then "B C".
        if (caption[i] == '\r' && i + 1 < caption.size() && caption[i + 1] == '\n') {
            line += " \xE2\x80\x94 ";
            ++i;
        } else if (caption[i] == '\r' || caption[i] == '\n') {
            line += ' ';
        } else {
            line += caption[i];
        }
    }
    return line;
}

void echo_captions(Label& label, std::function<void(std::string_view)> out) {
    auto before = label.on_changed;
    // Runs the earlier handler first and prints nothing while the caption equals the last one
    // seen, starting from the caption at hook time.
    label.on_changed = [&label, out = std::move(out), before, last = label.caption()]() mutable {
        if (before) before();
        if (label.caption() == last) return;
        last = label.caption();
        out(one_line_caption(last) + '\n');
    };
}

}  // namespace tillora
