/*
 * Runs the release-information window. The constructor hides the progress label and wires both
 * buttons. Form_Load fills the text boxes, and the check button runs the shared version-check
 * steps against the stored page address.
 */
#include "update/versionsinfo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/fault.h"
#include "update/update_info.h"
#include "update/version_check.h"

namespace tillora {

Versionsinfo::Versionsinfo(ProcessValues& pv, Host& host, std::string version_page_url)
    : pv_(pv), host_(host), version_page_url_(std::move(version_page_url)) {
    Hinweis.set_visible(false);
    Command1.on_click = [this] { Command1_Click(); };
    Command2.on_click = [this] { Command2_Click(); };
}

Versionsinfo::Versionsinfo(ProcessValues& pv, Host& host)
    : Versionsinfo(pv, host, version_page_address()) {}

void Versionsinfo::Form_Load() {
    Text1.set_text("");
    Text1.set_text(release_history_text());
    Versionsangabe.set_text("Model Version:                " + pv_.Modellversion + "\r\n" +
                            "Related documentation: " + pv_.Dokumentationsversion + "\r\n");
    Text2.set_text(contact_text());
}

void Versionsinfo::Form_Activate() {
    focus_control = Text1.name();
    ++focus_requests;
    if (on_focus) on_focus();
}

void Versionsinfo::Command1_Click() {
    closed = true;
    if (on_close) on_close();
}

void Versionsinfo::Command2_Click() {
    using namespace version_check;
    std::optional<std::string> last = fetch_last_line(pv_, host_, version_page_url_);
    if (!last) return;
    // No copy remains, whatever follows.
    const std::string path = local_copy_path(pv_);
    // The copy just written by fetch_last_line is deleted before the date is parsed, so it is gone
    // even when no date is found. A failed deletion throws a Fault naming the path and the
    // system's error text.
    if (std::remove(path.c_str()) != 0)
        throw Fault(path + ": cannot delete it: " + std::strerror(errno));
    std::optional<std::string> date = release_date_in(*last);
    if (!date) return;
    pv_.Online_Versionsdatum = *date;
    const int c = compare_dates(pv_.Versionsdatum, pv_.Online_Versionsdatum);
    if (c < 0) {
        show_update_info(host_);
        Hinweis.set_visible(false);
    } else if (c > 0) {
        show_test_version_message(host_);
        show_update_info(host_);
    } else {
        host_.message_box("You have the most recent version of the software.", "",
                          MessageButtons::Ok, MessageIcon::None);
    }
}

}  // namespace tillora
