#pragma once
// Helpers shared by the tests: temporary folders, writing and reading files, fixtures.
#include <sys/types.h>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fault.h"
#include "tables/process_values.h"

namespace tillora::test {

// A fresh folder under /tmp, removed with everything in it when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Writes bytes to a file, creating its folders.
void write_file(const std::string& path, const std::string& bytes);
std::string read_file_bytes(const std::string& path);
bool file_exists(const std::string& path);
// Lines joined with CR LF after each.
std::string crlf(const std::vector<std::string>& lines);
// The names in a folder, dot files too, in name order.
std::vector<std::string> names_in(const std::string& folder);
// Makes a socket file at `path` (a path short enough for one).
void make_socket(const std::string& path);
// Copies every file and folder of `from` into `to` (created when missing).
void copy_tree(const std::string& from, const std::string& to);
// Writes the 180 climate files (codes C H J K N P O S T, years 07..26) into
// <folder>/climate files/, each with a heading line and `days` day lines whose characters 10..18
// hold `value_cm` (the day's rain in cm).
void write_climate_files(const std::string& folder, int days = 0, double value_cm = 0.0);
// The message of the Fault that `fn` throws; a test failure when it throws none.
template <typename Fn>
std::string fault_message(Fn&& fn) {
    try {
        fn();
    } catch (const Fault& f) {
        return f.what();
    }
    ADD_FAILURE() << "no fault";
    return "";
}

// In a child that the test process `test` forked, before the child execs: the child (and the
// program it becomes) is killed when the thread of the test that forked it ends, however the test
// ends, at its time limit too. A child whose test has already gone kills itself. A change of user
// clears the setting: call it after one.
void end_with_the_test(pid_t test);
// The user nobody, whose group has the same number.
constexpr uid_t kNobody = 65534;
// In a child that root's test process forked: becomes the user `user`, in the group of the same
// number and no other (root's own groups are dropped). False when that fails.
bool become_user(uid_t user);
// Runs `fn` as the user `user` (see become_user) in a child of the test that ends with the test,
// and gives what `fn` returned, which must lie in 0..254; -1, with a test failure, when the child
// could not become the user or did not end by itself.
int as_user(uid_t user, const std::function<int()>& fn);
// Runs `command` with the shell, which execs it: one program with its arguments and redirections,
// which ends with the test (see end_with_the_test). Gives the wait status, as std::system does.
int run_shell(const std::string& command);

// The folder tests/fixtures/<name>.
std::string fixture(const std::string& name);
// The bytes of tests/fixtures/<name>/expected/<file>, a run's output as it must be.
std::string expected_output(const std::string& fixture_name, const std::string& file);

// The process values as start-up sets them before anything is loaded: the version constants,
// and the program folder.
ProcessValues started_values(const std::string& Programmpfad = {});

}  // namespace tillora::test
