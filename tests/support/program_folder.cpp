#include "program_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

namespace tillora::test {

ProgramFolder::ProgramFolder() {
    std::filesystem::copy_file(TILLORA_BINARY, exe());
    if (!window_module().empty())
        std::filesystem::copy_file(TILLORA_WINDOW_MODULE, window_module());
    copy_tree(fixture("runs_tables"), folder_.path());
    write_climate_files(folder_.path());
}

std::string ProgramFolder::window_module() const {
    const std::string built = TILLORA_WINDOW_MODULE;
    return built.empty() ? "" : folder_ / std::filesystem::path(built).filename();
}

ProgramFolder::Result ProgramFolder::run(const std::string& args) const {
    // The shell execs the program: its process, which ends with the test, becomes the program.
    return start_program("/bin/sh", {"-c", "exec '" + exe() + "' " + args}, {}).wait();
}

ProgramFolder::Result ProgramFolder::run(const std::vector<std::string>& args,
                                         const RunOptions& options) const {
    return start(args, options).wait();
}

ProgramFolder::Started ProgramFolder::start(const std::vector<std::string>& args,
                                            const RunOptions& options) const {
    return start_program(exe(), args, options);
}

ProgramFolder::Started ProgramFolder::start_program(const std::string& program,
                                                    const std::vector<std::string>& args,
                                                    const RunOptions& options) const {
    static int started = 0;
    const std::string n = std::to_string(++started);
    const std::string out = scratch_ / ("stdout." + n), err = scratch_ / ("stderr." + n);
    // Made here, so that they are there to be read even for a program killed before it ran.
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::vector<std::string> argv_strings = {program};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_strings) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t test = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, 0);
        ::dup2(o, 1);
        ::dup2(e, 2);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("QT_QPA_PLATFORM", "no-such-platform", 1);
        for (const std::string& setting : options.environment)
            ::putenv(const_cast<char*>(setting.c_str()));
        if (options.file_size_limit != RLIM_INFINITY) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{options.file_size_limit, options.file_size_limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (options.as_nobody && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(126);
        // It ends with the test (set after the change of user, which clears the setting).
        end_with_the_test(test);
        if (::chdir(options.directory.c_str()) != 0) ::_exit(125);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(o);
    ::close(e);
    return Started(pid, out, err, options.timeout_seconds);
}

ProgramFolder::Started::Started(Started&& other) noexcept
    : pid_(other.pid_),
      out_(std::move(other.out_)),
      err_(std::move(other.err_)),
      timeout_(other.timeout_) {
    other.pid_ = -1;
}

ProgramFolder::Started::~Started() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        (void)wait();
    }
}

ProgramFolder::Result ProgramFolder::Started::wait() {
    Result r;
    if (pid_ <= 0) return r;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_);
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = ::wait4(pid_, &status, WNOHANG, &usage);
        if (done == pid_) break;
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid_, SIGKILL);
            ::wait4(pid_, &status, 0, &usage);
            r.hung = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    r.out = read_file_bytes(out_);
    r.err = read_file_bytes(err_);
    r.peak_kib = usage.ru_maxrss;
    return r;
}

void use_default_data(const ProgramFolder& p) {
    for (const auto& e : std::filesystem::directory_iterator(p.path()))
        if (e.path().filename() != "tillora") std::filesystem::remove_all(e.path());
    copy_tree(std::string(TILLORA_SOURCE_DIR) + "/data", p.path());
    std::filesystem::remove(p / "bbch.in");
}

FolderLock::FolderLock(const std::string& folder)
    : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) ADD_FAILURE() << "cannot lock " << folder;
}

void FolderLock::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

namespace {

// The state letter of a process ('R', 'S', 'Z' ...); 0 when there is no such process.
char process_state(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t name_end = stat.rfind(')');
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
        if (arrow == "->" && kind == "FLOCK" && holder == pid && device.size() > ino.size() &&
            device.compare(device.size() - ino.size(), ino.size(), ino) == 0)
            return true;
    }
    return false;
}

}  // namespace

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
