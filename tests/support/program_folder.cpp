#include "program_folder.h"

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

#include <gtest/gtest.h>

namespace tillora::test {

ProgramFolder::ProgramFolder() {
    std::filesystem::copy_file(TILLORA_BINARY, exe());
    copy_tree(fixture("runs_tables"), folder_.path());
    write_climate_files(folder_.path());
}

ProgramFolder::Result ProgramFolder::run(const std::string& args) const {
    const std::string out = scratch_ / "stdout", err = scratch_ / "stderr";
    const std::string command = "cd / && env -u DISPLAY -u WAYLAND_DISPLAY "
                                "QT_QPA_PLATFORM=no-such-platform '" +
                                exe() + "' " + args + " </dev/null >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw)) << command;
    return {WEXITSTATUS(raw), read_file_bytes(out), read_file_bytes(err)};
}

}  // namespace tillora::test
