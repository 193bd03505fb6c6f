#pragma once
// The host without a display: for the runs and the tests. No events to process; message boxes
// are written to standard error (or wherever a test wants them) and answered with OK; modal
// windows are recorded and closed at once.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace tillora {

class HeadlessHost : public Host {
public:
    struct Message {
        std::string text, title;
        MessageButtons buttons;
        MessageIcon icon;
    };

    // Where the host writes its text, a line at a time with its line end.
    using TextOut = std::function<void(std::string_view)>;
    explicit HeadlessHost(TextOut message_out = {}) : out_(std::move(message_out)) {}

    void process_events() override { ++events_processed; }
    void set_pointer(Pointer p) override { pointer = p; }
    MessageAnswer message_box(const std::string& text, const std::string& title,
                              MessageButtons buttons, MessageIcon icon) override;
    void show_modal(ModalWindow& window) override;
    void clear_clipboard() override { ++clipboard_clears; }
    std::optional<std::vector<std::uint8_t>> fetch_url(const std::string& url) override;
    void quit() override { quit_requested = true; }
    // Written to the text output as "tillora: <text>".
    void note(const std::string& text) override;

    // What happened, for tests.
    Pointer pointer = Pointer::Default;
    long events_processed = 0;
    int clipboard_clears = 0;
    bool quit_requested = false;
    std::vector<Message> messages;
    std::vector<std::string> modal_windows;
    std::vector<std::string> fetched_urls;
    // The answer given to OK/Cancel boxes.
    MessageAnswer answer = MessageAnswer::Ok;
    // How a URL is fetched; without one every fetch fails.
    std::function<std::optional<std::vector<std::uint8_t>>(const std::string&)> fetcher;
    // Called while a modal window is open (a test may act on it there).
    std::function<void(ModalWindow&)> on_modal;

private:
    TextOut out_;
};

}  // namespace tillora
