#pragma once
// The version check against the update server, at start-up and on request.
#include <optional>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "tables/process_values.h"

namespace tillora {

// The address of the version page: the update server's folder "/Tillora_3/".
std::string version_page_address();

// The start-up check: runs before any data table is loaded and before the window is shown.
void suche_nach_update(ProcessValues& pv, Host& host);
// The same against another version-page address (a local server in the tests).
void suche_nach_update(ProcessValues& pv, Host& host, const std::string& version_page_url);

// "," read as ".", then the leading number of the text; a text that does not begin with a
// number gives 0.
double bestimme_Zahlenwert(std::string_view text);

// The steps both checks share.
namespace version_check {

// The path of the local copy "Version.htm" in the program folder.
std::string local_copy_path(const ProcessValues& pv);

// Fetches the version page, replaces "Version.htm" with exactly its bytes and reads it back: the
// last line of the page ("" when it holds no line). Nothing when the fetch failed or the copy
// cannot be written (a program folder that may not be written to); nothing is then written.
std::optional<std::string> fetch_last_line(const ProcessValues& pv, Host& host,
                                           const std::string& url);

// The eight characters in front of the first ".exe" (exact case) of `last_line`; nothing when
// there is no ".exe" or fewer than eight characters stand in front of it.
std::optional<std::string> release_date_in(const std::string& last_line);

// The release-date comparison: below 0 when the own date is earlier than the online one.
int compare_dates(const std::string& own, const std::string& online);

// The "Test version!" message box.
void show_test_version_message(Host& host);

}  // namespace version_check

}  // namespace tillora
