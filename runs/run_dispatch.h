#pragma once
// The run dispatch of the main window's activation: with the switch of a run it presses the
// start screen's "OK" in code, shows the cover, performs the run and ends the program.
#include "mainwindow/main_window.h"
#include "runs/run_folder.h"

namespace tillora {

// The result of an activation.
enum class Activation {
    Interactive,  // no run switch: nothing happened
    RunEnded,     // a run completed
};

// `Form_Activate`. A fault during a run propagates as a Fault or as RunFailed; the batch run's
// own fault message is shown through the host first.
Activation Form_Activate(Tillora& window);

}  // namespace tillora
