#pragma once
// The run dispatch of the main window's activation: with "/B", "/G" or "/S" it presses the start
// screen's "OK" in code, shows the cover, performs the run and ends the program.
#include <string>
#include <vector>

#include "mainwindow/main_window.h"

namespace tillora {

// The result of an activation.
enum class Activation {
    Interactive,  // no run switch: nothing happened
    RunEnded,     // a run completed
};

// `Form_Activate`. A fault during a run propagates as a Fault; the batch run's own fault
// message is shown through the host, and then the run ends with RunFailed.
Activation Form_Activate(Tillora& window);

// Thrown when a run ended after showing its own message (the batch run's faulty request), or
// when more than one fault ended it (a fault, and then an output file that could not keep its
// lines): `faults` says what went wrong, one message each, in the order it happened.
struct RunFailed {
    int exit_status = 1;
    std::vector<std::string> faults;
};

}  // namespace tillora
