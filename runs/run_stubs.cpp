// Placeholder until the runs land; their own files replace this one.
#include "runs/run_dispatch.h"

namespace tillora {
Activation Form_Activate(Tillora& window) {
    return window.pv.run_switch_set() ? Activation::RunEnded : Activation::Interactive;
}
}  // namespace tillora
