#pragma once
// The release-information window `Versionsinfo`, opened modally by the main window's "&About".
#include "platform/host.h"
#include "tables/process_values.h"

namespace tillora {

// Creates the window, runs its load step, shows it modally and destroys it when it closes.
void open_release_info(ProcessValues& pv, Host& host);

}  // namespace tillora
