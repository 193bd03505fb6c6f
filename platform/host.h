#pragma once
// What the platform does for the models: pending window events, the mouse pointer, message
// boxes, modal windows, the clipboard and fetching a URL. The headless host serves the runs and
// the tests; the Qt host serves the desktop window.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tillora {

enum class Pointer { Default, Hourglass };
enum class MessageButtons { Ok, OkCancel };
enum class MessageIcon { None, Stop };
enum class MessageAnswer { Ok, Cancel };

// A secondary window's model; the host shows it modally and returns when it is closed.
class ModalWindow {
public:
    virtual ~ModalWindow() = default;
    // The window's class name ("Info_update", "Versionsinfo"): the host picks the view by it.
    virtual std::string window_class() const = 0;
};

class Host {
public:
    virtual ~Host() = default;
    // Lets pending window events be processed.
    virtual void process_events() = 0;
    virtual void set_pointer(Pointer p) = 0;
    // A modal message box; title "" means the application's title.
    virtual MessageAnswer message_box(const std::string& text, const std::string& title,
                                      MessageButtons buttons, MessageIcon icon) = 0;
    // Shows a secondary window modally; returns when the user has closed it.
    virtual void show_modal(ModalWindow& window) = 0;
    virtual void clear_clipboard() = 0;
    // Fetches a URL and returns the body, or nothing when the fetch failed.
    virtual std::optional<std::vector<std::uint8_t>> fetch_url(const std::string& url) = 0;
    // Ends the event loop: the main window has been closed.
    virtual void quit() = 0;
    // A line for the person or script that started the program, beside the window and its
    // message boxes (what a run is waiting for).
    virtual void note(const std::string& text) = 0;
};

}  // namespace tillora
