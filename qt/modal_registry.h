#pragma once
// Views of the secondary windows register here by the window class of their model; the Qt host
// shows a modal window through the view registered for its class.
#include <functional>
#include <string>

class QWidget;

namespace tillora {

class ModalWindow;

// Shows the view of `model` modally over `parent` and returns when the user has closed it.
using ModalViewFactory = std::function<void(ModalWindow& model, QWidget* parent)>;

void register_modal_view(const std::string& window_class, ModalViewFactory factory);
// False when no view is registered for the model's class.
bool show_registered_modal(ModalWindow& model, QWidget* parent);

}  // namespace tillora
