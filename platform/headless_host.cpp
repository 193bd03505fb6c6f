/*
 * Records each call in public fields for tests and, when a text output was given, writes message
 * boxes and notes to it as single lines prefixed "tillora: ".
 */
#include "platform/headless_host.h"

namespace tillora {

MessageAnswer HeadlessHost::message_box(const std::string& text, const std::string& title,
                                        MessageButtons buttons, MessageIcon icon) {
    messages.push_back(Message{text, title, buttons, icon});
    if (out_) {
        std::string one_line = text;
        // Trailing line ends are stripped so the line ends with exactly one "\n": "Saved\r\n" is
        // written as "Saved".
        while (!one_line.empty() && (one_line.back() == '\n' || one_line.back() == '\r'))
            one_line.pop_back();
        out_("tillora: " + (title.empty() ? std::string("Tillora") : title) + ": " + one_line +
             "\n");
    }
    // An OK-only box is always answered Ok; OK/Cancel boxes get the preset `answer`.
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : answer;
}

void HeadlessHost::note(const std::string& text) {
    if (out_) out_("tillora: " + text + "\n");
}

void HeadlessHost::show_modal(ModalWindow& window) {
    modal_windows.push_back(window.window_class());
    if (on_modal) on_modal(window);
}

std::optional<std::vector<std::uint8_t>> HeadlessHost::fetch_url(const std::string& url) {
    fetched_urls.push_back(url);
    // The URL is recorded even when no fetcher makes the fetch fail.
    if (!fetcher) return std::nullopt;
    return fetcher(url);
}

}  // namespace tillora
