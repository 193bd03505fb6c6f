// The release-information window's model and the update-information window's model: the texts
// they write, byte for byte, reopening, focus and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless_host.h"
#include "test_support.h"
#include "update/release_info.h"
#include "update/update_info.h"
#include "update/versionsinfo.h"

namespace tillora {
namespace {

// Splits `text` at each CR LF into lines without the terminator. Bytes after the last CR LF are
// not returned; the EXPECT below flags them instead. For example, "a\r\nb\r\n" gives {"a", "b"}
// and pos ends at 6, the size, while "a\r\nb" gives {"a"} and fails because pos is 3 against a
// size of 4.
std::vector<std::string> crlf_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    // Each search starts just past the previous CR LF (end + 2), so "\r\n\r\n" yields an empty
    // string for the line between.
    for (std::size_t end; (end = text.find("\r\n", pos)) != std::string::npos; pos = end + 2)
        lines.push_back(text.substr(pos, end - pos));
    EXPECT_EQ(pos, text.size()) << "text does not end with CR LF";
    return lines;
}

TEST(UpdateReleaseHistory, ByteForByte) {
    const std::string expected =
        test::read_file_bytes(test::fixture("release_history") + "/release_history.txt");
    // The fixture file is the reference, so any change of a single byte, line ending included,
    // fails here.
    EXPECT_EQ(release_history_text(), expected);
}

TEST(UpdateReleaseHistory, Shape) {
    const std::string text = release_history_text();
    const std::string sep(40, '-');
    // rfind with start 0 can only match at position 0, so this checks that the text begins with
    // the heading of the current model version.
    EXPECT_EQ(text.rfind("Version " + std::string(kModellversion) + "\r\n", 0), 0u);
    // The last 44 bytes are 40 dashes, CR LF, and the CR LF of an empty line. The final split line
    // is therefore empty and the one before it is a separator, which is what lines[137] checks
    // with 139 lines.
    EXPECT_EQ(text.substr(text.size() - 44), sep + "\r\n\r\n");
    std::vector<std::string> lines = crlf_lines(text);
    ASSERT_EQ(lines.size(), 139u);
    int headings = 0, separators = 0, notes = 0, empty = 0;
    // Starts true so the first line must be a heading; every separator makes the next non-empty
    // line a heading again.
    bool after_separator = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        // No lone CR or LF may be left inside a line after splitting at CR LF.
        EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos) << i;
        if (l.empty()) {
            ++empty;
            // The only empty line allowed is the last one, produced by the trailing CR LF CR LF.
            EXPECT_EQ(i, lines.size() - 1);
        } else if (l == sep) {
            ++separators;
            after_separator = true;
        } else if (after_separator) {
            EXPECT_EQ(l.rfind("Version ", 0), 0u) << l;
            ++headings;
            after_separator = false;
        } else {
            ++notes;
        }
    }
    // 30 headings, 30 separators, 78 notes and 1 empty line add up to the 139 lines asserted
    // above.
    EXPECT_EQ(headings, 30);
    EXPECT_EQ(separators, 30);
    EXPECT_EQ(notes, 78);
    EXPECT_EQ(empty, 1);
    EXPECT_EQ(lines[137], sep);
    // The three lines joined from pieces.
    EXPECT_NE(text.find("\r\nFOCUS SW: except olives and citrus crop interceptions for BBCH<9 and "
                        "BBCH>90 were set to 0. The reason is that all remaining crops"),
              std::string::npos);
    EXPECT_NE(text.find("traditional procedure). A hibernation flag was implemented for winter "
                        "crop with dormancy to describe better crop development between BBCH 20 "
                        "and BBCH 30. Some minor problems with wrong development stages were "
                        "fixed.\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("instead of blanks.It is now also possible to enter the folder where the "
                        "batch input file 'bbch.in' is located. The same folder will be used also  "
                        "for results ('bbch.out').\r\n"),
              std::string::npos);
}

TEST(UpdateVersionsinfo, LoadWritesTheThreeTexts) {
    ProcessValues pv = test::started_values();
    HeadlessHost host;
    Versionsinfo w(pv, host, "http://127.0.0.1:9/Tillora_3/");
    EXPECT_EQ(w.window_class(), "Versionsinfo");
    EXPECT_EQ(w.caption(), "Release Info");
    // The texts are only checked after Form_Load, since loading is what writes them.
    w.Form_Load();
    EXPECT_EQ(w.Text1.text(), release_history_text());
    EXPECT_EQ(w.Versionsangabe.text(),
              "Model Version:                " + std::string(kModellversion) +
                  "\r\nRelated documentation: " + std::string(kDokumentationsversion) + "\r\n");
    const std::vector<std::string> contact = crlf_lines(w.Text2.text());
    ASSERT_GE(contact.size(), 4u);
    EXPECT_EQ(contact[0], "developed by:");
    EXPECT_EQ(contact[1], "");
    EXPECT_NE(w.Text2.text().find("@tillora.example"), std::string::npos);
    // Captions and colours as the window is drawn.
    EXPECT_EQ(w.Label1.caption(), "Tillora");
    EXPECT_EQ(w.Label1.fore_colour(), rgb(0, 0, 255));
    EXPECT_EQ(w.Label2.caption(), "Estimation of application dates based on crop development");
    EXPECT_EQ(w.Hinweis.caption(), " Update in Progress   Please be patient       ");
    EXPECT_EQ(w.Hinweis.caption().size(), 46u);
    EXPECT_EQ(w.Hinweis.fore_colour(), rgb(255, 0, 0));
    EXPECT_FALSE(w.Hinweis.visible());
    EXPECT_EQ(w.Command1.caption(), "OK");
    EXPECT_EQ(w.Command2.caption(), "check for update");
    // Nothing fetched by loading.
    EXPECT_TRUE(host.fetched_urls.empty());
}

TEST(UpdateVersionsinfo, EachOpeningWritesTheTextsOnceAndFocusesTheHistory) {
    ProcessValues pv = test::started_values();
    HeadlessHost host;
    std::vector<std::string> seen_text1;
    // Runs when a window is shown modally: it activates the window, checks where the focus went,
    // and clicks OK, which must close the window before the next opening.
    host.on_modal = [&](ModalWindow& m) {
        auto& w = dynamic_cast<Versionsinfo&>(m);
        w.Form_Activate();
        EXPECT_EQ(w.focus_control, "Versionsinfo.Text1");
        EXPECT_EQ(w.focus_requests, 1);
        seen_text1.push_back(w.Text1.text());
        w.Command1.click();
        EXPECT_TRUE(w.closed);
    };
    open_release_info(pv, host);
    open_release_info(pv, host);
    // Each call opens its own modal window, so the host records two.
    EXPECT_EQ(host.modal_windows, (std::vector<std::string>{"Versionsinfo", "Versionsinfo"}));
    ASSERT_EQ(seen_text1.size(), 2u);
    EXPECT_EQ(seen_text1[0], release_history_text());
    // Both openings show the same history, so a second opening does not append it again.
    EXPECT_EQ(seen_text1[1], release_history_text());
}

TEST(UpdateVersionsinfo, ActivationAgainAfterTheUpdateWindowMovesTheFocusBack) {
    ProcessValues pv = test::started_values();
    HeadlessHost host;
    Versionsinfo w(pv, host);
    w.Form_Load();
    int moves = 0;
    // Counts every focus move that Form_Activate makes.
    w.on_focus = [&] { ++moves; };
    w.Form_Activate();
    // Moves the focus away as a user would, so the second activation has to move it back.
    w.focus_control = "Versionsinfo.Command2";  // the user has tabbed on
    w.Form_Activate();
    EXPECT_EQ(w.focus_control, "Versionsinfo.Text1");
    // Each activation moves the focus once, even when it is already on the history.
    EXPECT_EQ(moves, 2);
}

TEST(UpdateInfoUpdate, EveryOpeningShowsTheSameTexts) {
    HeadlessHost host;
    std::vector<std::pair<std::string, std::string>> seen;
    host.on_modal = [&](ModalWindow& m) {
        auto& w = dynamic_cast<Info_update&>(m);
        // Records the notice caption and the link text at each opening to compare the two
        // openings.
        seen.emplace_back(w.Hinweis.caption(), w.Update_Link.text());
    };
    show_update_info(host);
    show_update_info(host);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0].first,
              "You could also use the official version of the software!\r\n\r\n"
              "The full installation package can be downloaded using the following link.\r\n");
    EXPECT_EQ(seen[0].second, update_folder_address());
    EXPECT_EQ(host.modal_windows, (std::vector<std::string>{"Info_update", "Info_update"}));
    // Constructed without a host, only to read its caption.
    Info_update w;
    EXPECT_EQ(w.caption(), "Update information!");
}

}  // namespace
}  // namespace tillora
