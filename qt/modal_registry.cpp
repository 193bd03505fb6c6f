/*
 * Keeps one process-wide map from window class names to view factories. Registering a class again
 * replaces its factory.
 */
#include "qt/modal_registry.h"

#include <map>

#include "platform/host.h"

namespace tillora {

// The function-local static is built on first use, whatever order registrations run in.
static std::map<std::string, ModalViewFactory>& registry() {
    static std::map<std::string, ModalViewFactory> r;
    return r;
}

void register_modal_view(const std::string& window_class, ModalViewFactory factory) {
    registry()[window_class] = std::move(factory);
}

bool show_registered_modal(ModalWindow& model, QWidget* parent) {
    auto it = registry().find(model.window_class());
    if (it == registry().end()) return false;
    it->second(model, parent);
    return true;
}

}  // namespace tillora
