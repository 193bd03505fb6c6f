#pragma once
// The update-information window `Info_update`: tells the user that the official version can be
// downloaded and shows the update folder's address as text that can be selected and copied.
#include <string>

#include "platform/controls.h"
#include "platform/host.h"

namespace tillora {

// The address of the update folder: the update server's folder "/Tillora_3_update/".
std::string update_folder_address();

class Info_update : public ModalWindow {
public:
    Info_update();
    std::string window_class() const override { return "Info_update"; }
    std::string caption() const { return "Update information!"; }

    // The load step: fills the label and the address box.
    void Form_Load();

    Label Hinweis{"Info_update.Hinweis", ""};
    // Locked: the user can select and copy the address but not change it.
    TextBox Update_Link{"Update_Link", ""};
};

// Creates the window, runs its load step and shows it modally; returns when it has been closed.
void show_update_info(Host& host);

}  // namespace tillora
