#pragma once
// `Kode_zuordnen`: allocates a requested BBCH code to an entry of the code list.
#include <string>

#include "mainwindow/main_window.h"

namespace tillora {

// Selects in L_BBCH_Kode(c) the first listed code at or above R, else the last listed code; the
// selection raises the code handler. With `process_events`, pending window events are processed
// after the selection. An empty code list selects nothing and leaves the result fields alone.
void Kode_zuordnen(Tillora& window, int c, double R, bool process_events);

// The text of a requested code 0 to 99 as the exports write it ("0" to "99").
const std::string& requested_code_text(int R);

}  // namespace tillora
