#pragma once
// The host of the desktop window: pending events, the pointer, message boxes, modal windows,
// the clipboard, fetching and quitting, all done through Qt.
#include <QPointer>
#include <QWidget>

#include "platform/host.h"

namespace tillora {

// Thrown out of process_events once a fault has been reported, so that handlers still running
// further up the stack unwind to the view's guard instead of carrying on.
struct HandlerStopped {};

// Ends the running event loops with `status`. Qt keeps an end asked for while no loop runs and
// makes every loop started after it, a modal window's too, return at once; so with none running
// (the window driven before its loop starts, or by tests) nothing is asked.
void end_event_loop(int status);

class QtHost : public Host {
public:
    QtHost() = default;

    // The window that message boxes and modal windows belong to.
    void set_parent(QWidget* parent) { parent_ = parent; }

    void process_events() override;
    void set_pointer(Pointer p) override;
    MessageAnswer message_box(const std::string& text, const std::string& title,
                              MessageButtons buttons, MessageIcon icon) override;
    void show_modal(ModalWindow& window) override;
    void clear_clipboard() override;
    std::optional<std::vector<std::uint8_t>> fetch_url(const std::string& url) override;
    void quit() override;
    // Written to standard error as "tillora: <text>".
    void note(const std::string& text) override;

    // Set by the view when a fault has been reported: the program is ending.
    bool stopping = false;
    // How often quit() was asked for, and the pointer last set (tests read them).
    int quit_requests = 0;
    Pointer pointer() const { return pointer_; }

private:
    QPointer<QWidget> parent_;
    Pointer pointer_ = Pointer::Default;
};

}  // namespace tillora
