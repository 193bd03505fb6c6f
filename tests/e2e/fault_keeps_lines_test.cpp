// Output files gather their lines and write them in blocks: a fault that ends a run must still
// leave every line written before it in the file.
#include <gtest/gtest.h>

#include <string>

#include "program_folder.h"
#include "test_support.h"

namespace tillora::test {
namespace {

TEST(FaultInTheMiddleOfARun, KeepsEveryLineWrittenBeforeIt) {
    ProgramFolder program;
    TempFolder run;
    // The third crop at the third location has a stage date with month 15: the export fails
    // when it comes to that crop, after the rows of the two crops before it.
    std::string table = read_file_bytes(program / "BBCH_GW_Jokioinen.tab");
    const std::size_t at = table.find("Fodder beet\tnot def.\t01.05.01");
    ASSERT_NE(at, std::string::npos);
    table.replace(at, 29, "Fodder beet\tnot def.\t01.15.01");
    write_file(program / "BBCH_GW_Jokioinen.tab", table);

    const ProgramFolder::Result r = program.run("/G '" + run.path() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tillora: Julian(\"01.15.01\"): month 15 is outside 0..12\n");
    // The two finished locations and the rows of the location being written are all there.
    for (const char* file :
         {"BBCH_Chateaudun (C).out", "BBCH_Hamburg (H).out", "BBCH_Jokioinen (J).out"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(read_file_bytes(run / file), expected_output("runs_gw", file));
    }
}

}  // namespace
}  // namespace tillora::test
