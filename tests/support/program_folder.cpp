/*
 * Runs the built program in a temporary folder of its own and holds folder locks for the tests. A
 * ProgramFolder copies in the binary, the window module when the build has one, the runs_tables
 * fixture and the climate files. start_program forks a child that sends the standard streams to
 * numbered scratch files, clears the display settings, resets signals, applies RunOptions and
 * execs the program. It returns a Started that a test can wait on, watch for a stop or leave to
 * its destructor, which kills the program. FolderLock takes an exclusive flock on a folder, either
 * in this process or in a forked child running as another user, and wait_until_waiting_for_lock
 * polls /proc until a process is seen blocked on such a lock.
 */
#include "program_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

namespace tillora::test {

// copy_file with its default options throws when the target already exists, so each ProgramFolder
// needs a fresh folder_.
ProgramFolder::ProgramFolder() {
    std::filesystem::copy_file(TILLORA_BINARY, exe());
    if (!window_module().empty())
        std::filesystem::copy_file(TILLORA_WINDOW_MODULE, window_module());
    copy_tree(fixture("runs_tables"), folder_.path());
    write_climate_files(folder_.path());
}

// Removes every entry except the one named tillora, copies in the source tree's data folder, and
// then deletes bbch.in from it.
void ProgramFolder::use_default_data() const {
    for (const auto& e : std::filesystem::directory_iterator(path()))
        if (e.path().filename() != "tillora") std::filesystem::remove_all(e.path());
    copy_tree(std::string(TILLORA_SOURCE_DIR) + "/data", path());
    std::filesystem::remove(folder_ / "bbch.in");
}

// Empty when the build has no window module; otherwise the module's file name inside the folder,
// so a built path /x/libw.so gives folder_/libw.so.
std::string ProgramFolder::window_module() const {
    const std::string built = TILLORA_WINDOW_MODULE;
    return built.empty() ? "" : folder_ / std::filesystem::path(built).filename();
}

// args is pasted unquoted after the quoted program path, so the shell splits it into words and
// expands it.
ProgramFolder::Result ProgramFolder::run(const std::string& args) const {
    // The shell execs the program: its process, which ends with the test, becomes the program.
    return start_program("/bin/sh", {"-c", "exec '" + exe() + "' " + args}, {}).wait();
}

ProgramFolder::Result ProgramFolder::run(const std::vector<std::string>& args,
                                         const RunOptions& options) const {
    return start(args, options).wait();
}

// The environment starts with the LD_PRELOAD of the failing-calls library, followed by the
// caller's settings, such as TILLORA_FAIL=fsync.
RunOptions with_failing_calls(const std::vector<std::string>& settings) {
    RunOptions options;
    options.environment = {std::string("LD_PRELOAD=") + TILLORA_FAILING_CALLS};
    options.environment.insert(options.environment.end(), settings.begin(), settings.end());
    return options;
}

namespace {

// In the child that becomes the program: the signal dispositions a user's shell gives the
// programs it starts, every signal at its default and none blocked.
void take_the_shells_signal_dispositions() {
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    ::sigemptyset(&default_action.sa_mask);
    // Signals run from 1 to NSIG-1; SIGKILL and SIGSTOP are skipped because sigaction cannot
    // change them.
    for (int s = 1; s < NSIG; ++s)
        if (s != SIGKILL && s != SIGSTOP) (void)::sigaction(s, &default_action, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace

ProgramFolder::Started ProgramFolder::start(const std::vector<std::string>& args,
                                            const RunOptions& options) const {
    return start_program(exe(), args, options);
}

ProgramFolder::Started ProgramFolder::start_program(const std::string& program,
                                                    const std::vector<std::string>& args,
                                                    const RunOptions& options) const {
    // One counter, shared by every ProgramFolder, numbers the scratch files, so the first start
    // writes stdout.1 and stderr.1.
    static int started = 0;
    const std::string n = std::to_string(++started);
    const std::string out = scratch_ / ("stdout." + n), err = scratch_ / ("stderr." + n);
    // Made here, so that they are there to be read even for a program killed before it ran.
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // argv[0] is the program path, followed by args; the char pointers point into argv_strings,
    // which must stay alive until execv.
    std::vector<std::string> argv_strings = {program};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_strings) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The test's pid is read before fork so that the child can tie its own end to it.
    const pid_t test = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Standard input comes from /dev/null, so the program reads end-of-file there.
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, 0);
        ::dup2(o, 1);
        ::dup2(e, 2);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("QT_QPA_PLATFORM", "no-such-platform", 1);
        // The display variables have just been cleared and QT_QPA_PLATFORM set to a platform that
        // does not exist; the settings from options come after them, so they can override those
        // values. putenv keeps the pointer and does not copy the string.
        for (const std::string& setting : options.environment)
            ::putenv(const_cast<char*>(setting.c_str()));
        take_the_shells_signal_dispositions();
        // RLIM_INFINITY means that no limit was asked for; otherwise the soft and hard limits are
        // both set, so writes past the limit fail, and SIGXFSZ, now at its default, ends the
        // program.
        if (options.file_size_limit != RLIM_INFINITY) {
            const rlimit limit{options.file_size_limit, options.file_size_limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (options.umask) ::umask(*options.umask);
        // The exit status tells which step failed: 126 for the change of user, 125 for chdir and
        // 127 for execv. The change to nobody is tried only when running as root.
        if (options.as_nobody && ::geteuid() == 0 && !become_user(kNobody)) ::_exit(126);
        // It ends with the test (set after the change of user, which clears the setting).
        end_with_the_test(test);
        if (::chdir(options.directory.c_str()) != 0) ::_exit(125);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(o);
    ::close(e);
    // The parent closes its copies of the output files; Started keeps the pid and the file names.
    return Started(pid, out, err, options.timeout_seconds);
}

ProgramFolder::Started::Started(Started&& other) noexcept
    : pid_(other.pid_),
      out_(std::move(other.out_)),
      err_(std::move(other.err_)),
      timeout_(other.timeout_),
      ended_(other.ended_),
      status_(other.status_),
      usage_(other.usage_) {
    // Setting the moved-from pid_ to -1 keeps that object's destructor from killing the process.
    other.pid_ = -1;
}

// A program still running when its Started goes out of scope is killed and reaped through wait().
ProgramFolder::Started::~Started() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        (void)wait();
    }
}

// WUNTRACED makes wait4 return for a stop as well as for an end. True means stopped, as at a
// TILLORA_STOP_AT point; false means the program ended, and ended_ and status_ are then kept for
// wait().
bool ProgramFolder::Started::wait_until_stopped() {
    if (pid_ <= 0 || ended_) return false;
    int status = 0;
    for (;;) {
        const pid_t done = ::wait4(pid_, &status, WUNTRACED, &usage_);
        if (done == pid_) break;
        if (errno != EINTR) return false;
    }
    if (WIFSTOPPED(status)) return true;
    ended_ = true;
    status_ = status;
    return false;
}

void ProgramFolder::Started::resume() const {
    if (pid_ > 0) ::kill(pid_, SIGCONT);
}

// Polls with WNOHANG every 5 ms until the child ends or timeout_ seconds have passed; on timeout
// it kills and reaps the child and reports hung. When ended_ is already set, the loop is skipped
// and the status kept by wait_until_stopped is used.
ProgramFolder::Result ProgramFolder::Started::wait() {
    Result r;
    if (pid_ <= 0) return r;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_);
    while (!ended_) {
        const pid_t done = ::wait4(pid_, &status_, WNOHANG, &usage_);
        if (done == pid_) break;
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid_, SIGKILL);
            ::wait4(pid_, &status_, 0, &usage_);
            r.hung = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    // status is -1 unless the program exited normally, and signal is 0 unless a signal ended it.
    r.status = WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    r.signal = WIFSIGNALED(status_) ? WTERMSIG(status_) : 0;
    r.out = read_file_bytes(out_);
    r.err = read_file_bytes(err_);
    r.peak_kib = usage_.ru_maxrss;
    return r;
}

// Matches "." + output + ".tillora-" followed by exactly six letters or digits: for bbch.out,
// ".bbch.out.tillora-a1B2c3" matches, but a five- or seven-character suffix, or one containing
// '_', does not.
bool is_leftover(const std::string& name, const std::vector<std::string>& outputs) {
    return std::any_of(outputs.begin(), outputs.end(), [&](const std::string& out) {
        const std::string head = "." + out + ".tillora-";
        return name.size() == head.size() + 6 && name.compare(0, head.size(), head) == 0 &&
               std::all_of(name.begin() + static_cast<std::ptrdiff_t>(head.size()), name.end(),
                           [](unsigned char c) { return std::isalnum(c) != 0; });
    });
}

FolderLock::FolderLock(const std::string& folder)
    : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    // A failure is recorded, but the object is still built; the lock stays with fd_ until release
    // closes it.
    if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) ADD_FAILURE() << "cannot lock " << folder;
}

// A forked child takes the lock as user, so the lock belongs to another uid; the child reports
// over the pipe and then pauses until release kills it.
FolderLock::FolderLock(const std::string& folder, uid_t user) {
    // The child says through the pipe whether it holds the lock (1) or could not take it (0).
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "cannot lock " << folder << " as uid " << user;
        return;
    }
    const pid_t test = ::getpid();
    holder_ = ::fork();
    if (holder_ == 0) {
        char held = 0;
        if (become_user(user)) {
            end_with_the_test(test);
            const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            held = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
        }
        (void)!::write(pipe[1], &held, 1);
        if (held)
            for (;;) ::pause();  // until it is killed
        ::_exit(1);
    }
    ::close(pipe[1]);
    char held = 0;
    // A failed fork, a child that ends without writing or a 0 byte each count as a failure to
    // lock.
    if (holder_ < 0 || ::read(pipe[0], &held, 1) != 1 || !held)
        ADD_FAILURE() << "cannot lock " << folder << " as uid " << user;
    ::close(pipe[0]);
}

void FolderLock::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (holder_ > 0) {
        ::kill(holder_, SIGKILL);
        // waitpid is retried after EINTR so that the killed child is always reaped.
        while (::waitpid(holder_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    holder_ = -1;
}

namespace {

// The state letter of a process ('R', 'S', 'Z' ...); 0 when there is no such process.
char process_state(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t name_end = stat.rfind(')');
    // The name field may itself hold spaces or parentheses, so the state is read two characters
    // after the last ')'.
    return name_end == std::string::npos || name_end + 2 >= stat.size() ? 0 : stat[name_end + 2];
}

// Whether the kernel's list of locks shows `pid` blocked on a lock of the file `inode`.
bool blocked_on(pid_t pid, ino_t inode) {
    std::ifstream in("/proc/locks");
    const std::string ino = ":" + std::to_string(inode);
    for (std::string line; std::getline(in, line);) {
        // "1: -> FLOCK  ADVISORY  WRITE 1234 fe:00:56789 0 EOF": "->" marks a waiter.
        std::istringstream fields(line);
        std::string number, arrow, kind, advisory, mode, device;
        long holder = 0;
        if (!(fields >> number >> arrow >> kind >> advisory >> mode >> holder >> device)) continue;
        // The device field ends in ":<inode>", so the inode is matched as a suffix after a colon:
        // fe:00:56789 matches inode 56789.
        if (arrow == "->" && kind == "FLOCK" && holder == pid && device.size() > ino.size() &&
            device.compare(device.size() - ino.size(), ino.size(), ino) == 0)
            return true;
    }
    return false;
}

}  // namespace

// Polls every millisecond until pid shows up as a waiter on the folder's lock. It returns false
// when the folder cannot be stat'ed or the process is gone or a zombie, and it never times out.
bool wait_until_waiting_for_lock(pid_t pid, const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return false;
    for (;;) {
        if (blocked_on(pid, st.st_ino)) return true;
        const char state = process_state(pid);
        if (state == 0 || state == 'Z' || state == 'X') return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Runs /B, /G and /S in both folders and requires both runs to succeed and b to write nothing to
// standard error; then requires in_a and in_b to hold the same names with the same bytes in every
// file except bbch.in.
void expect_same_run_outputs(const ProgramFolder& a, const std::string& in_a,
                             const ProgramFolder& b, const std::string& in_b) {
    for (const char* r : {"/B", "/G", "/S"}) {
        SCOPED_TRACE(r);
        const auto ra = a.run({r, in_a});
        const auto rb = b.run({r, in_b});
        EXPECT_EQ(ra.status, 0) << ra.err;
        EXPECT_EQ(rb.status, 0) << rb.err;
        EXPECT_EQ(rb.err, "");
    }
    ASSERT_EQ(names_in(in_a), names_in(in_b));
    for (const std::string& n : names_in(in_a)) {
        if (n == "bbch.in") continue;
        SCOPED_TRACE(n);
        EXPECT_EQ(read_file_bytes(in_b + "/" + n), read_file_bytes(in_a + "/" + n));
    }
}

}  // namespace tillora::test
