#include "update/version_check.h"

#include <cstdio>

#include "platform/fault.h"
#include "platform/folders.h"
#include "platform/leftovers.h"
#include "platform/replacing_file.h"

#include "tables/text_reading.h"
#include "update/update_info.h"

namespace tillora {

namespace {

std::string server_part() {
    std::string s = TILLORA_UPDATE_SERVER;
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

// Replaces "Version.htm" in the program folder with exactly these bytes, all at once: a reader
// never sees a part of them, and a link in its place is replaced, not written through. False
// when it cannot be written.
bool write_exactly(const std::string& folder_path, const std::vector<std::uint8_t>& bytes) {
    try {
        const Folder folder(folder_path);
        remove_abandoned_files(folder.fd(), folder.names(), {"Version.htm"});
        ReplacingFile file(folder.fd(), folder.path(), "Version.htm");
        file.write_all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        file.commit();
        folder.sync();
        return true;
    } catch (const Fault&) {
        return false;
    }
}

}  // namespace

std::string version_page_address() { return server_part() + "/Tillora_3/"; }

std::string update_folder_address() { return server_part() + "/Tillora_3_update/"; }

double bestimme_Zahlenwert(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c == ',') c = '.';
    return leading_number(s);
}

namespace version_check {

std::string local_copy_path(const ProcessValues& pv) { return pv.Programmpfad + "/Version.htm"; }

std::optional<std::string> fetch_last_line(const ProcessValues& pv, Host& host,
                                           const std::string& url) {
    std::optional<std::vector<std::uint8_t>> page = host.fetch_url(url);
    if (!page) return std::nullopt;
    // A copy that cannot be written (an installed program under a read-only folder) ends the
    // check like a failed fetch, instead of ending the program at every start.
    if (!write_exactly(pv.Programmpfad, *page)) return std::nullopt;
    // The page is read as the copy holds it: exactly the bytes just written.
    LineReader lines("Version.htm", std::string(page->begin(), page->end()), LineEnds::CrLfOrCr);
    std::string last;
    while (!lines.at_end()) last = lines.read_line();
    return last;
}

std::optional<std::string> release_date_in(const std::string& last_line) {
    const std::size_t at = last_line.find(".exe");
    if (at == std::string::npos || at < 8) return std::nullopt;
    return last_line.substr(at - 8, 8);
}

int compare_dates(const std::string& own, const std::string& online) {
    const double a = bestimme_Zahlenwert(own);
    const double b = bestimme_Zahlenwert(online);
    return a < b ? -1 : (a > b ? 1 : 0);
}

void show_test_version_message(Host& host) {
    host.message_box("You are using an unofficial version of the software.\r\n", "Test version!",
                     MessageButtons::OkCancel, MessageIcon::None);
}

}  // namespace version_check

void suche_nach_update(ProcessValues& pv, Host& host) {
    suche_nach_update(pv, host, version_page_address());
}

void suche_nach_update(ProcessValues& pv, Host& host, const std::string& version_page_url) {
    using namespace version_check;
    // A failed fetch, or a last line that names no release date, ends the check silently.
    std::optional<std::string> last = fetch_last_line(pv, host, version_page_url);
    if (!last) return;
    std::optional<std::string> date = release_date_in(*last);
    if (!date) return;
    pv.Online_Versionsdatum = *date;
    const int c = compare_dates(pv.Versionsdatum, pv.Online_Versionsdatum);
    if (c < 0) {
        show_update_info(host);
    } else if (c > 0) {
        show_test_version_message(host);
    }
}

}  // namespace tillora
