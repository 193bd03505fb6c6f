/*
 * Tests parse_command_line, which splits a command line into a run switch, a run folder and an
 * offline flag, against a table of lines with their expected results, and then for tabs and
 * repeated offline words. The program folder passed in is the folder expected when a line gives a
 * switch but no folder.
 */
#include <gtest/gtest.h>

#include "mainwindow/command_line.h"

namespace tillora {
namespace {

struct Row {
    const char* line;
    const char* run_switch;
    const char* folder;  // "<program>" stands for the program folder
    bool offline;
};

TEST(CommandLine, EveryRowOfTheTable) {
    const std::string program = "/opt/tillora";
    // The rows show the switch is the first two characters upper-cased ("/Batch" gives "/B", "ab"
    // gives "AB") after the first /OFFLINE in any case is taken out, so "/OFFLINE/OFFLINE" leaves
    // "/O" and "FFLINE". One trailing slash of the folder is dropped, so "/B /" gives an empty
    // folder.
    const Row rows[] = {
        {"", "", "", false},
        {"/OFFLINE", "", "", true},
        {"/b", "/B", "<program>", false},
        {"   /s   ", "/S", "<program>", false},
        {"/B /runs", "/B", "/runs", false},
        {"/B/runs/", "/B", "/runs", false},
        {"/Batch /data/runs", "/B", "/data/runs", false},
        {"/B /My Runs", "/B", "Runs", false},
        {"/B /runs//", "/B", "/runs/", false},
        {"/B /", "/B", "", false},
        {"/B /c/", "/B", "/c", false},
        {"/G /offline /out", "/G", "/out", true},
        {"/S \"/runs/x\"", "/S", "\"/runs/x\"", false},
        {"/X /runs", "/X", "/runs", false},
        {"X", "X", "", false},
        {"ab/offlinecd", "AB", "cd", true},
        {"/OFFLINE/OFFLINE", "/O", "FFLINE", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("command line: [") + r.line + "]");
        CommandLine cl = parse_command_line(r.line, program);
        EXPECT_EQ(cl.Aufruf_Schalter, r.run_switch);
        EXPECT_EQ(cl.Aufruf_Verzeichnis, std::string(r.folder) == "<program>" ? program : r.folder);
        EXPECT_EQ(cl.Offline_Schalter, r.offline);
    }
}

TEST(CommandLine, TabsAreNotTrimmedAndOnlyTheFirstOfflineGoes) {
    // Spaces are trimmed but a tab is not, so the switch is the tab and the slash, the first two
    // characters.
    CommandLine cl = parse_command_line("\t/B", "/p");
    EXPECT_EQ(cl.Aufruf_Schalter, "\t/");
    // Only the first offline word, whatever its case, is taken out; the second stays as the
    // folder.
    cl = parse_command_line("/g /Offline/oFFline", "/p");
    EXPECT_TRUE(cl.Offline_Schalter);
    EXPECT_EQ(cl.Aufruf_Schalter, "/G");
    EXPECT_EQ(cl.Aufruf_Verzeichnis, "/oFFline");
}

}  // namespace
}  // namespace tillora
