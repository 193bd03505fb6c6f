// Whatever the bytes of the version page, the check keeps exactly them as "Version.htm", takes
// the text behind the last line end as the last line, and finds the release date in front of
// its first ".exe"; nothing else than the check's own windows may follow.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_folder.h"
#include "platform/fault.h"
#include "platform/headless_host.h"
#include "update/version_check.h"

using namespace tillora;

namespace {

// The last line by the line rule: a line ends at CR LF or at a lone CR, a LF alone stays in
// the line, and a line end at the very end opens no further line.
std::string expected_last_line(std::string s) {
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0)
        s.resize(s.size() - 2);
    else if (!s.empty() && s.back() == '\r')
        s.pop_back();
    const std::size_t cr = s.rfind('\r');
    if (cr == std::string::npos) return s;
    const std::size_t from = cr + 1 < s.size() && s[cr + 1] == '\n' ? cr + 2 : cr + 1;
    return s.substr(from);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> page(data, data + size);
    HeadlessHost host;
    host.fetcher = [&](const std::string&) { return page; };
    ProcessValues pv = fuzz::process_values(0);
    pv.Versionsdatum = kVersionsdatum;

    const std::optional<std::string> last =
        version_check::fetch_last_line(pv, host, "http://127.0.0.1/Tillora_3/");
    if (!last) std::abort();
    const std::string bytes(page.begin(), page.end());
    if (*last != expected_last_line(bytes)) std::abort();
    {
        std::ifstream f(version_check::local_copy_path(pv), std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(f)),
                               std::istreambuf_iterator<char>());
        if (kept != bytes) std::abort();
    }
    const std::optional<std::string> date = version_check::release_date_in(*last);
    const std::size_t exe = last->find(".exe");
    if (date.has_value() != (exe != std::string::npos && exe >= 8)) std::abort();
    if (date && *date != last->substr(exe - 8, 8)) std::abort();

    // The whole start-up check on the same page: at most one window or message, and the date
    // kept only when there is one.
    suche_nach_update(pv, host, "http://127.0.0.1/Tillora_3/");
    if (host.messages.size() + host.modal_windows.size() > 1) std::abort();
    if (date ? pv.Online_Versionsdatum != *date : !pv.Online_Versionsdatum.empty()) std::abort();
    return 0;
}
