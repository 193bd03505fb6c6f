#pragma once
// Echoes the progress captions of a run for a person at a terminal.
#include <functional>
#include <string>
#include <string_view>

#include "platform/controls.h"

namespace tillora {

// From now on, every new caption of `label` is written to `out` on one line, its CR LF shown as
// " — ".
void echo_captions(Label& label, std::function<void(std::string_view)> out);

// A caption on one line.
std::string one_line_caption(const std::string& caption);

}  // namespace tillora
