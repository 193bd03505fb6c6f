#pragma once
// The views of the secondary windows: the Qt host shows a modal window's model through them.
class QWidget;

namespace tillora {

class ModalWindow;
class Info_update;
class Versionsinfo;

// Shows the view of `model` modally over `parent` and returns when the user has closed it;
// false for a model that has no view.
bool show_modal_view(ModalWindow& model, QWidget* parent);

void show_update_info_view(Info_update& model, QWidget* parent);
void show_versionsinfo_view(Versionsinfo& model, QWidget* parent);

}  // namespace tillora
