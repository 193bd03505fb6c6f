/*
 * Fills the update-information window's notice and address box in Form_Load, then shows it modally
 * until the user closes it.
 */
#include "update/update_info.h"

namespace tillora {

Info_update::Info_update() = default;

void Info_update::Form_Load() {
    Hinweis.set_caption(
        "You could also use the official version of the software!\r\n\r\n"
        "The full installation package can be downloaded using the following link.\r\n");
    Update_Link.set_text(update_folder_address());
}

void show_update_info(Host& host) {
    Info_update window;
    window.Form_Load();
    host.show_modal(window);
}

}  // namespace tillora
