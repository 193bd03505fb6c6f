#pragma once
// A program folder for the end-to-end tests: the built executable with the small run tables of
// tests/fixtures/runs_tables and 180 climate files of a heading line beside it.
#include <string>

#include "test_support.h"

namespace tillora::test {

class ProgramFolder {
public:
    ProgramFolder();
    std::string exe() const { return folder_ / "tillora"; }
    std::string operator/(const std::string& name) const { return folder_ / name; }
    const std::string& path() const { return folder_.path(); }

    struct Result {
        int status;
        std::string out, err;  // standard output and standard error
    };
    // Runs the program from the root folder with no display and a Qt platform that does not
    // exist: a run that touched the toolkit would fail.
    Result run(const std::string& args) const;

private:
    TempFolder folder_;
    TempFolder scratch_;
};

}  // namespace tillora::test
