// Output files gather their lines and write them in blocks: a fault that ends a run must still
// leave every line written before it in the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "test_support.h"

namespace tillora::test {
namespace {

namespace fs = std::filesystem;

TEST(FaultInTheMiddleOfARun, KeepsEveryLineWrittenBeforeIt) {
    TempFolder program, run, scratch;
    fs::copy_file(TILLORA_BINARY, program / "tillora");
    copy_tree(fixture("runs_tables"), program.path());
    for (const char* code : {"C", "H", "J", "K", "N", "P", "O", "S", "T"})
        for (int year = 7; year <= 26; ++year) {
            char name[32];
            std::snprintf(name, sizeof name, "climate files/%s_%02d.cli", code, year);
            write_file(program / name, "day      rain\r\n");
        }
    // The third crop at the third location has a stage date with month 15: the export fails
    // when it comes to that crop, after the rows of the two crops before it.
    std::string table = read_file_bytes(program / "BBCH_GW_Jokioinen.tab");
    const std::size_t at = table.find("Fodder beet\tnot def.\t01.05.01");
    ASSERT_NE(at, std::string::npos);
    table.replace(at, 29, "Fodder beet\tnot def.\t01.15.01");
    write_file(program / "BBCH_GW_Jokioinen.tab", table);

    const std::string err = scratch / "stderr";
    const std::string command =
        "'" + program / "tillora" + "' /G '" + run.path() + "' </dev/null >/dev/null 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    EXPECT_EQ(read_file_bytes(err), "tillora: Julian(\"01.15.01\"): month 15 is outside 0..12\n");
    // The two finished locations and the rows of the location being written are all there.
    for (const char* file :
         {"BBCH_Chateaudun (C).out", "BBCH_Hamburg (H).out", "BBCH_Jokioinen (J).out"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(read_file_bytes(run / file),
                  read_file_bytes(fixture("runs_gw") + "/expected/" + file));
    }
}

}  // namespace
}  // namespace tillora::test
