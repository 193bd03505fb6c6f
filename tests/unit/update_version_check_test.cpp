// The version check, at start-up and on request, against a real web server on 127.0.0.1: what
// each version page opens, what stays in the program folder, and the silent failures.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless_host.h"
#include "test_support.h"
#include "update/http_fetch.h"
#include "update/update_info.h"
#include "update/version_check.h"
#include "update/versionsinfo.h"
#include "update_test_server.h"

namespace tillora {
namespace {

using test::file_exists;
using test::read_file_bytes;
using test::TempFolder;
using test::VersionServer;
using test::write_file;

// The headless host with one log of everything the user would see, in order.
class RecordingHost : public HeadlessHost {
public:
    // The real HTTPS fetch is used, so each check asks the local test server; tests that need
    // another answer replace this fetcher after construction.
    RecordingHost() { fetcher = fetch_https; }
    MessageAnswer message_box(const std::string& text, const std::string& title,
                              MessageButtons buttons, MessageIcon icon) override {
        // A message with an empty title is logged as "(application title)", which is how
        // kMostRecent matches the on-request message whose title is "".
        seen.push_back("message " + (title.empty() ? std::string("(application title)") : title));
        return HeadlessHost::message_box(text, title, buttons, icon);
    }
    void show_modal(ModalWindow& window) override {
        seen.push_back("window " + window.window_class());
        // Any update window shown must carry the update folder's address as its link and a notice
        // that mentions the official version.
        if (auto* info = dynamic_cast<Info_update*>(&window)) {
            EXPECT_EQ(info->Update_Link.text(), update_folder_address());
            EXPECT_NE(info->Hinweis.caption().find("official version"), std::string::npos);
        }
        HeadlessHost::show_modal(window);
    }
    std::vector<std::string> seen;
};

// The process values of a start-up in `folder`, with an online release date that shows whether
// a check set it.
ProcessValues values_for(const std::string& folder) {
    ProcessValues pv = test::started_values(folder);
    // A check that finds no installer name leaves this sentinel in place, so the cases can tell
    // "not set" from any date.
    pv.Online_Versionsdatum = "untouched";
    return pv;
}

using Seen = std::vector<std::string>;
const Seen kNothing{};
const Seen kUpdateWindow{"window Info_update"};
const Seen kTestVersion{"message Test version!"};
const Seen kTestThenUpdate{"message Test version!", "window Info_update"};
const Seen kMostRecent{"message (application title)"};

// One served page and what should follow from it: the log at start-up, the log on request, and the
// online date afterwards.
struct Case {
    const char* name;
    std::string page;
    Seen at_startup;
    Seen on_request;
    const char* online_date;  // Online_Versionsdatum afterwards
};

// Built once; SetUpTestSuite writes every page from it, and both main tests walk it again. Taken
// together, the cases show the rules: only the page's last line is read, and CR ends a line while
// LF does not. A final CRLF closes that line rather than starting an empty one. The date is the
// eight characters before the first lower-case ".exe", and a page with fewer than eight characters
// before it counts for nothing. A later date opens the update window, while an earlier one warns
// of a test version.
const std::vector<Case>& cases() {
    static const std::vector<Case> c = {
        {"later", "<html>\r\n<a href=\"Tillora_3_setup_20260301.exe\">setup</a>\r\n", kUpdateWindow,
         kUpdateWindow, "20260301"},
        {"equal", "<html>\r\nTillora_3_setup_" + std::string(kVersionsdatum) + ".exe", kNothing,
         kMostRecent, kVersionsdatum.data()},
        {"earlier", "Tillora_3_setup_20251231.exe\r\n", kTestVersion, kTestThenUpdate, "20251231"},
        {"installer_in_earlier_line", "Tillora_3_setup_20260301.exe\r\n</html>\r\n", kNothing,
         kNothing, "untouched"},
        {"upper_case_EXE", "Tillora_3_setup_20260301.EXE\r\n", kNothing, kNothing, "untouched"},
        {"mixed_case_Exe", "Tillora_3_setup_20260301.Exe\r\n", kNothing, kNothing, "untouched"},
        {"two_exe_first_counts", "Tillora_3_setup_20260301.exe Tillora_3_setup_20250101.exe",
         kUpdateWindow, kUpdateWindow, "20260301"},
        {"exe_at_eighth_character", "0260301.exe", kNothing, kNothing, "untouched"},
        {"exe_at_ninth_character", "20260301.exe", kUpdateWindow, kUpdateWindow, "20260301"},
        {"exe_far_into_the_line",
         std::string(300, ' ') + "Tillora_3_setup_20250101.exe" + std::string(200, '#'),
         kTestVersion, kTestThenUpdate, "20250101"},
        // LF does not end a line: the whole page is the last line and its first ".exe" counts.
        {"lf_only_page", "<html>\nTillora_3_setup_20260301.exe\n</html>\n", kUpdateWindow,
         kUpdateWindow, "20260301"},
        {"lone_cr_ends_a_line", "Tillora_3_setup_20250101.exe\rTillora_3_setup_20260301.exe",
         kUpdateWindow, kUpdateWindow, "20260301"},
        {"lone_cr_before_closing_line", "Tillora_3_setup_20260301.exe\r</html>", kNothing, kNothing,
         "untouched"},
        {"empty_last_line", "Tillora_3_setup_20260301.exe\r\n\r\n", kNothing, kNothing,
         "untouched"},
        {"empty_page", "", kNothing, kNothing, "untouched"},
        // Not a number: reads 0, so the own date counts as later.
        {"date_not_a_number", "Tillora_3_setup_abcdefgh.exe", kTestVersion, kTestThenUpdate,
         "abcdefgh"},
        // "," reads as "."
        {"date_with_comma", "Tillora_3_setup_2026,301.exe", kTestVersion, kTestThenUpdate,
         "2026,301"},
    };
    // The reference stays valid for the whole run because the vector is a function-local static.
    return c;
}

// One server serves all cases for the suite; each case's page sits in
// <root>/<name>/Tillora_3/index, and page_url names that folder.
class UpdateVersionCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = new TempFolder;
        for (const Case& c : cases())
            write_file(*root_ / (std::string(c.name) + "/Tillora_3/index"), c.page);
        // The server starts only after every page is on disk, so no request can find a page
        // missing.
        server_ = new VersionServer(root_->path());
    }
    static void TearDownTestSuite() {
        // The server is deleted before the folder it serves.
        delete server_;
        delete root_;
    }
    static std::string page_url(const std::string& name) {
        return server_->url("/" + name + "/Tillora_3/");
    }
    static TempFolder* root_;
    static VersionServer* server_;
};
TempFolder* UpdateVersionCheck::root_ = nullptr;
VersionServer* UpdateVersionCheck::server_ = nullptr;

TEST_F(UpdateVersionCheck, StartupCheckOpensWhatThePageNamesAndKeepsTheCopy) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh program folder, so no Version.htm from an earlier case can stand
        // in for this one.
        TempFolder folder;
        ProcessValues pv = values_for(folder.path());
        RecordingHost host;
        suche_nach_update(pv, host, page_url(c.name));
        EXPECT_EQ(host.seen, c.at_startup);
        EXPECT_EQ(pv.Online_Versionsdatum, c.online_date);
        ASSERT_TRUE(file_exists(folder / "Version.htm"));
        EXPECT_EQ(read_file_bytes(folder / "Version.htm"), c.page);
        // Only the cases that warn of a test version produce messages at start-up, and each must
        // be the unofficial-version warning with OK and Cancel and no icon.
        for (const auto& m : host.messages) {
            EXPECT_EQ(m.text, "You are using an unofficial version of the software.\r\n");
            EXPECT_EQ(m.buttons, MessageButtons::OkCancel);
            EXPECT_EQ(m.icon, MessageIcon::None);
        }
    }
}

TEST_F(UpdateVersionCheck, OnRequestCheckOpensWhatThePageNamesAndDeletesTheCopy) {
    // Each case is run with both answers to the message box, and the expected log is the same for
    // both, so the answer changes nothing that follows.
    for (MessageAnswer answer : {MessageAnswer::Ok, MessageAnswer::Cancel}) {
        for (const Case& c : cases()) {
            SCOPED_TRACE(std::string(c.name) + (answer == MessageAnswer::Ok ? " OK" : " Cancel"));
            TempFolder folder;
            ProcessValues pv = values_for(folder.path());
            RecordingHost host;
            host.answer = answer;
            Versionsinfo window(pv, host, page_url(c.name));
            window.Form_Load();
            // The window's history text is kept so the test can show that the check does not touch
            // it.
            const std::string history = window.Text1.text();
            window.Command2.click();
            EXPECT_EQ(host.seen, c.on_request);
            EXPECT_EQ(pv.Online_Versionsdatum, c.online_date);
            // Unlike the start-up check, the check on request leaves no copy of the page behind.
            EXPECT_FALSE(file_exists(folder / "Version.htm"));
            // The window stays as it was.
            EXPECT_FALSE(window.closed);
            EXPECT_FALSE(window.Hinweis.visible());
            EXPECT_EQ(window.Text1.text(), history);
            // Only the "equal" case expects this log, and its single message must be the
            // most-recent notice with an empty title and only an OK button.
            if (c.on_request == kMostRecent) {
                ASSERT_EQ(host.messages.size(), 1u);
                EXPECT_EQ(host.messages[0].text,
                          "You have the most recent version of the software.");
                EXPECT_EQ(host.messages[0].title, "");
                EXPECT_EQ(host.messages[0].buttons, MessageButtons::Ok);
                EXPECT_EQ(host.messages[0].icon, MessageIcon::None);
            }
        }
    }
}

// An existing copy that is longer than the new page and names a later installer must be replaced
// whole. Had its old tail survived, the last line would name 20990101 and open the update window.
TEST_F(UpdateVersionCheck, OlderLongerCopyLeavesNothingBehind) {
    TempFolder folder;
    const std::string page = "<html>\r\nTillora_3_setup_20260217.exe";
    write_file(folder / "Version.htm",
               page + "_old\r\nTillora_3_setup_20990101.exe\r\n</html>\r\n");
    // This page is added to the suite's served folder after the server started, and the URL below
    // finds it there.
    write_file(*root_ / "short/Tillora_3/index", page);
    ProcessValues pv = values_for(folder.path());
    RecordingHost host;
    suche_nach_update(pv, host, page_url("short"));
    EXPECT_EQ(host.seen, kNothing);
    EXPECT_EQ(read_file_bytes(folder / "Version.htm"), page);
}

TEST(UpdateVersionCheckCopy, WhatStandsAtTheCopysNameIsReplacedWholeOrNotAtAll) {
    namespace fs = std::filesystem;
    const std::string page = "<html>\r\nTillora_3_setup_20260217.exe";
    TempFolder folder, outside;
    write_file(outside / "target.htm", "someone else's file");
    HeadlessHost host;
    // Whatever the URL, the fetcher returns the same page, so this test needs no server.
    host.fetcher = [&](const std::string&) {
        return std::optional<std::vector<std::uint8_t>>(std::in_place, page.begin(), page.end());
    };
    ProcessValues pv = values_for(folder.path());
    // A link is replaced, not written through; a FIFO is replaced, not opened.
    for (bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link" : "a FIFO");
        if (link)
            fs::create_symlink(outside / "target.htm", folder / "Version.htm");
        else
            ASSERT_EQ(::mkfifo((folder / "Version.htm").c_str(), 0644), 0);
        suche_nach_update(pv, host, "https://updates.tillora.example/Tillora_3/");
        // symlink_status tests the name itself, so a link still pointing at the outside file would
        // fail here.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "Version.htm")));
        EXPECT_EQ(read_file_bytes(folder / "Version.htm"), page);
        // The name is cleared before the next round creates its link or FIFO.
        fs::remove(folder / "Version.htm");
    }
    EXPECT_EQ(read_file_bytes(outside / "target.htm"), "someone else's file");
    // A copy that cannot be written whole leaves the old one as it was, and nothing beside it.
    write_file(folder / "Version.htm", "old copy");
    {
        // The file size limit is set to 10 bytes, against a 36-byte page, so writing the new copy
        // fails part-way. SIGXFSZ is ignored so that the oversize write returns an error instead
        // of ending the test process, and both settings are restored right after.
        struct rlimit before {};
        ::getrlimit(RLIMIT_FSIZE, &before);
        const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{10, before.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        suche_nach_update(pv, host, "https://updates.tillora.example/Tillora_3/");
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, old_handler);
    }
    EXPECT_EQ(read_file_bytes(folder / "Version.htm"), "old copy");
    // Exactly one entry remains in the folder, so no partly written file is left beside the old
    // copy.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
    EXPECT_TRUE(host.messages.empty());
}

// Each failure is tried both at start-up and on request, and must show nothing, set no date and
// leave the old copy byte for byte.
TEST_F(UpdateVersionCheck, FailedFetchIsSilentAndTouchesNoFile) {
    TempFolder folder;
    write_file(folder / "Version.htm", "old copy");
    struct Failure {
        const char* name;
        std::string url;
    } failures[] = {
        // The 404 page itself names a later installer.
        {"http 404", server_->url("/nothing_here/Tillora_3/")},
        {"redirect to plain http", server_->url("/redirect-http/later/Tillora_3/")},
        {"plain http to another host", "http://updates.tillora.example/Tillora_3/"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        ProcessValues pv = values_for(folder.path());
        RecordingHost host;
        suche_nach_update(pv, host, f.url);
        Versionsinfo window(pv, host, f.url);
        window.Command2.click();
        // Both checks really asked the URL, so the silence comes from the failure and not from a
        // check that was skipped.
        EXPECT_EQ(host.fetched_urls, (std::vector<std::string>{f.url, f.url}));
        EXPECT_EQ(host.seen, kNothing);
        EXPECT_EQ(pv.Online_Versionsdatum, "untouched");
        EXPECT_EQ(read_file_bytes(folder / "Version.htm"), "old copy");
    }
}

TEST(UpdateVersionCheckServerDown, StartupGoesOnAtOnceAndOnRequestShowsNothing) {
    TempFolder root, folder;
    write_file(root / "later/Tillora_3/index", "Tillora_3_setup_20260301.exe");
    VersionServer server(root.path());
    const std::string url = server.url("/later/Tillora_3/");
    // The URL is taken before the server stops, so both requests reach an address where nothing
    // answers.
    server.stop();
    ProcessValues pv = values_for(folder.path());
    RecordingHost host;
    // Both checks must go on at once, without waiting for the fetch's time-out, which here is
    // longer than the test may take.
    host.fetcher = [](const std::string& u) {
        FetchOptions options;
        // A time-out longer than the test may run means the test only passes if both checks return
        // without waiting for it.
        options.timeout_seconds = test::kTimeOutBeyondTestLimits;
        return fetch_https_with(u, options);
    };
    suche_nach_update(pv, host, url);
    Versionsinfo window(pv, host, url);
    window.Command2.click();
    EXPECT_EQ(host.fetched_urls, (std::vector<std::string>{url, url}));
    EXPECT_EQ(host.seen, kNothing);
    EXPECT_EQ(pv.Online_Versionsdatum, "untouched");
    EXPECT_FALSE(file_exists(folder / "Version.htm"));
}

TEST_F(UpdateVersionCheck, ProgramFolderThatCannotBeWrittenCountsAsFailedFetch) {
    // Running as root ignores permission bits, so the copy is made unwritable by a folder of
    // that name; a program folder that does not exist fails the same way.
    TempFolder folder;
    // A directory named like the copy makes writing the copy fail even for root.
    std::filesystem::create_directory(folder / "Version.htm");
    for (const std::string& programmpfad : {folder.path(), folder / "not_there"}) {
        SCOPED_TRACE(programmpfad);
        ProcessValues pv = values_for(programmpfad);
        RecordingHost host;
        // The failure to write must not escape as an exception from either check.
        EXPECT_NO_THROW(suche_nach_update(pv, host, page_url("later")));
        Versionsinfo window(pv, host, page_url("later"));
        EXPECT_NO_THROW(window.Command2.click());
        EXPECT_EQ(host.fetched_urls.size(), 2u);
        EXPECT_EQ(host.seen, kNothing);
        EXPECT_EQ(pv.Online_Versionsdatum, "untouched");
    }
    // The directory is left standing, so the check neither removed it nor wrote into it.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "Version.htm"));
}

TEST(UpdateVersionCheckAddresses, BuiltInAddressesEndInTheFixedFolders) {
    auto ends_with = [](const std::string& s, const std::string& tail) {
        // The strict ">" demands something before the tail, so an address that is only the folder
        // name fails.
        return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    EXPECT_TRUE(ends_with(version_page_address(), "/Tillora_3/")) << version_page_address();
    EXPECT_TRUE(ends_with(update_folder_address(), "/Tillora_3_update/"))
        << update_folder_address();
    EXPECT_EQ(version_page_address(), std::string(TILLORA_UPDATE_SERVER) + "/Tillora_3/");
    // The start-up call asks the built-in address (here answered by the test, not the network).
    TempFolder folder;
    ProcessValues pv = values_for(folder.path());
    HeadlessHost host;
    host.fetcher = [](const std::string&) {
        std::string page = "Tillora_3_setup_20260301.exe";
        return std::optional<std::vector<std::uint8_t>>(
            std::vector<std::uint8_t>(page.begin(), page.end()));
    };
    // Without a URL argument, the start-up check asks the built-in version page address, as
    // fetched_urls shows.
    suche_nach_update(pv, host);
    EXPECT_EQ(host.fetched_urls, std::vector<std::string>{version_page_address()});
    EXPECT_EQ(host.modal_windows, std::vector<std::string>{"Info_update"});
}

TEST(UpdateVersionCheckNumbers, BestimmeZahlenwert) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"20260217", 20260217}, {"12,5", 12.5}, {"_2026021", 0},          {"", 0},
        {"2026021x", 2026021},  {"1,2,3", 1.2}, {" 2026 0217", 20260217},
    };
    // The cases show how the number is read: it is taken from the start, and a comma counts as the
    // decimal point. Spaces are skipped, and reading stops at the first other character or at a
    // second separator ("1,2,3" gives 1.2). A text with no leading digit, or an empty one, gives
    // 0.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(bestimme_Zahlenwert(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace tillora
