/*
 * Chooses a modal window's view by the model's dynamic type, trying the update-info model first
 * and then the release-info model; any other model gets false.
 */
#include "qt/modal_views.h"

#include "update/update_info.h"
#include "update/versionsinfo.h"

namespace tillora {

bool show_modal_view(ModalWindow& model, QWidget* parent) {
    if (auto* info = dynamic_cast<Info_update*>(&model)) {
        show_update_info_view(*info, parent);
        return true;
    }
    if (auto* release = dynamic_cast<Versionsinfo*>(&model)) {
        show_versionsinfo_view(*release, parent);
        return true;
    }
    return false;
}

}  // namespace tillora
