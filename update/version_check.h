#pragma once
// The version check against the update server, at start-up and on request.
#include "platform/host.h"
#include "tables/scenario_tables.h"

namespace tillora {

// The start-up check: runs before any data table is loaded and before the window is shown.
void suche_nach_update(ProcessValues& pv, Host& host);

}  // namespace tillora
