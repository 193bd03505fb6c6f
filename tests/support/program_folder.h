#pragma once
// A program folder for the end-to-end tests: the built executable and its window module (where
// the build has one) with the small run tables of tests/fixtures/runs_tables and 180 climate
// files of a heading line beside it.
#include <sys/resource.h>
#include <sys/types.h>
#include <optional>
#include <string>
#include <vector>

#include "test_support.h"

namespace tillora::test {

// How the program is started. It starts as a user's shell starts it: every signal at its default
// disposition and none blocked, whatever the test's own are.
struct RunOptions {
    std::string directory = "/";  // the current directory it starts in
    int timeout_seconds = 30;     // a run still going then is killed and counts as hung
    // The limit on the size of the files it writes, as `ulimit -f` sets it: a write past it
    // raises SIGXFSZ, which the program meets at its default disposition, as from a shell.
    rlim_t file_size_limit = RLIM_INFINITY;
    std::optional<mode_t> umask;  // the umask it starts with; the test's own when not set
    bool as_nobody =
        false;  // started as the user nobody (no other groups) when the tests run as root
    std::vector<std::string> environment;  // further NAME=value settings
};

// Options that load the library of tests/preload/failing_calls.cpp into the program with the
// settings given, e.g. "TILLORA_FAIL=fsync" or "TILLORA_STOP_AT=write:1:before".
RunOptions with_failing_calls(const std::vector<std::string>& settings);

class ProgramFolder {
public:
    ProgramFolder();
    std::string exe() const { return folder_ / "tillora"; }
    // The window module beside the executable ("" for a build without one).
    std::string window_module() const;
    std::string operator/(const std::string& name) const { return folder_ / name; }
    const std::string& path() const { return folder_.path(); }
    // Puts the default data of data/ (its climate files too, but not its bbch.in) in place of the
    // small run tables, and removes the window module.
    void use_default_data() const;

    struct Result {
        int status = -1;       // the exit status; -1 when it did not exit
        int signal = 0;        // the signal that ended it; 0 when it exited
        std::string out, err;  // standard output and standard error
        bool hung = false;     // killed at the time-out
        long peak_kib = 0;     // peak resident memory
    };
    // A started program, waited for with wait(); one that was not is killed when the object goes.
    class Started {
    public:
        Started(pid_t pid, std::string out, std::string err, int timeout_seconds)
            : pid_(pid), out_(std::move(out)), err_(std::move(err)), timeout_(timeout_seconds) {}
        Started(Started&& other) noexcept;
        Started(const Started&) = delete;
        ~Started();
        pid_t pid() const { return pid_; }
        // What the program has written to standard error so far.
        std::string err_so_far() const { return read_file_bytes(err_); }
        // Waits until the program stops (as at a stop point of the preload library): true then,
        // false when it ended first. Like wait_until_waiting_for_lock, it does not wait for a
        // time: the test's own time limit ends a program that never gets there.
        bool wait_until_stopped();
        // Lets a stopped program go on.
        void resume() const;
        Result wait();

    private:
        pid_t pid_;
        std::string out_, err_;
        int timeout_;
        bool ended_ = false;  // it ended while wait_until_stopped waited, with `status_`
        int status_ = 0;
        rusage usage_{};
    };

    // Runs the program from the root folder with no display and a Qt platform that does not
    // exist: a run that touched the toolkit would fail. Every program started so ends with the
    // test at the latest. The arguments go through the shell.
    Result run(const std::string& args) const;
    // The same without a shell, each argument as it stands.
    Result run(const std::vector<std::string>& args, const RunOptions& options = {}) const;
    Started start(const std::vector<std::string>& args, const RunOptions& options = {}) const;

private:
    // Starts `program` (the executable or a shell that execs it) as the program is started.
    Started start_program(const std::string& program, const std::vector<std::string>& args,
                          const RunOptions& options) const;

    TempFolder folder_;
    TempFolder scratch_;
};

// Whether `name` is a name of its own that a run gives a file on its way to one of `outputs`,
// which a run that dies can leave: ".", the output's name, ".tillora-" and six letters or digits.
bool is_leftover(const std::string& name, const std::vector<std::string>& outputs);

// Holds the lock of a folder as a run holds its run folder's: a run started in the folder waits
// for it until release() or the end of the object.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder);
    // The same lock, taken and held by a child of the test that runs as the user `user` and opens
    // the folder for reading only, as any user who may read the folder can. The child ends with
    // release(), the object or the test.
    FolderLock(const std::string& folder, uid_t user);
    ~FolderLock() { release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    void release();

private:
    int fd_ = -1;
    pid_t holder_ = -1;  // the child that holds it for another user
};

// Waits until the started program `pid` is held waiting for the lock of `folder` (blocked in the
// lock call, as the kernel's list of locks shows it): true then, false when the program ended
// (or stopped being the program) first. It does not wait for a time: the test's own time limit
// ends a program that never gets there.
bool wait_until_waiting_for_lock(pid_t pid, const std::string& folder);

// Runs /B, /G and /S with program `a` in folder `in_a` and with program `b` in folder `in_b`
// (each folder holding its bbch.in), expects every run to succeed, b's without a word on standard
// error, and both folders to end with the same names and, but for bbch.in, the same bytes.
void expect_same_run_outputs(const ProgramFolder& a, const std::string& in_a,
                             const ProgramFolder& b, const std::string& in_b);

}  // namespace tillora::test
