/*
 * Opens the release-information window modally, filling its texts before it is shown.
 */
#include "update/release_info.h"

#include "update/versionsinfo.h"

namespace tillora {

void open_release_info(ProcessValues& pv, Host& host) {
    Versionsinfo window(pv, host);
    window.Form_Load();
    host.show_modal(window);
}

}  // namespace tillora
