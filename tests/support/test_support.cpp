/*
 * Implements the shared test helpers: temporary folders that are removed even when a test made
 * them read-only, whole-file writes and reads, a socket file made by binding a Unix socket,
 * generated climate files and fixture paths. The process helpers fork children that call
 * end_with_the_test before anything else runs, so a child dies with the test thread that forked
 * it. as_user changes user first and only then makes that call, because a change of user clears
 * the parent-death setting. wait_status is where these helpers wait for their children, retrying
 * when a signal interrupts the wait.
 */
#include "test_support.h"

#include <grp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace tillora::test {

// mkdtemp replaces the six X's in the buffer itself, so the pattern string becomes the folder's
// path; a failure throws, so a TempFolder never exists without a folder.
TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "tillora-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // Folders a test made read-only must still go.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it); ++it)
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

void write_file(const std::string& path, const std::string& bytes) {
    fs::path p(path);
    // A bare file name has no parent path, so no folder is created for it.
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Checked after the write, so both a failed open and a failed write throw.
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string read_file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream ss;
    // Streaming the whole buffer copies every byte, CR and NUL included, with no line translation.
    ss << in.rdbuf();
    return ss.str();
}

bool file_exists(const std::string& path) { return fs::exists(path); }

std::string crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    // directory_iterator leaves out "." and "..", and the sort makes the order independent of the
    // file system.
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

void make_socket(const std::string& path) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zeroed address needs a terminating zero inside sun_path, so a path of sizeof sun_path
    // characters or more is refused.
    if (s < 0 || path.size() >= sizeof address.sun_path)
        throw std::runtime_error("cannot make a socket at " + path);
    path.copy(address.sun_path, path.size());
    // Binding creates the socket file; closing the descriptor afterwards leaves the file in place,
    // which is all a caller needs.
    const bool bound = ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    if (!bound) throw std::runtime_error("cannot make a socket at " + path);
}

void copy_tree(const std::string& from, const std::string& to) {
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void write_climate_files(const std::string& folder, int days, double value_cm) {
    // Nine codes times the twenty years 7..26 give the 180 files.
    static const char* const codes[9] = {"C", "H", "J", "K", "N", "P", "O", "S", "T"};
    std::string body = "date     rain_cm\r\n";
    for (int d = 1; d <= days; ++d) {
        char line[64];
        // %-9d left-aligns the day in nine characters and %9.3f right-aligns the value in the next
        // nine, so the value fills characters 10..18: day 3 with 1.5 gives "3", eight spaces, then
        // "    1.500".
        std::snprintf(line, sizeof line, "%-9d%9.3f\r\n", d, value_cm);
        body += line;
    }
    for (const char* code : codes)
        for (int year = 7; year <= 26; ++year) {
            char name[32];
            // %02d pads the year, so code C and year 7 give "C_07.cli".
            std::snprintf(name, sizeof name, "%s_%02d.cli", code, year);
            write_file(folder + "/climate files/" + name, body);
        }
}

void end_with_the_test(pid_t test) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The test may have ended before the setting was made.
    if (::getppid() != test) ::raise(SIGKILL);
}

// The groups and the group id are set before setuid, since after setuid the process no longer has
// the right to change them.
bool become_user(uid_t user) {
    return ::setgroups(0, nullptr) == 0 && ::setgid(user) == 0 && ::setuid(user) == 0;
}

namespace {

// The wait status of the child `pid`, waited for through interruptions; -1 when it cannot be.
int wait_status(pid_t pid) {
    int status = 0;
    // Only EINTR is retried; any other error, such as a child already waited for, gives -1.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return status;
}

}  // namespace

int as_user(uid_t user, const std::function<int()>& fn) {
    // 255 is kept for a failed change of user, which is why fn must return 0..254: an fn that
    // returns 255 reads as that failure.
    constexpr int kCannotBecome = 255;
    const pid_t test = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!become_user(user)) ::_exit(kCannotBecome);
        end_with_the_test(test);
        ::_exit(fn());
    }
    // A failed fork gives -1 and is reported like a child that did not end by itself.
    const int status = pid < 0 ? -1 : wait_status(pid);
    // A child killed by a signal is not WIFEXITED, so it counts as a failure too.
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) == kCannotBecome) {
        ADD_FAILURE() << "the child that was to run as uid " << user << " did not end by itself "
                      << "(wait status " << status << ")";
        return -1;
    }
    return WEXITSTATUS(status);
}

int run_shell(const std::string& command) {
    // With exec the shell replaces itself with the command, so the pid waited for is the program's
    // own, and the death setting made before execl carries over to it.
    const std::string script = "exec " + command;
    const pid_t test = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        end_with_the_test(test);
        ::execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return wait_status(pid);
}

std::string fixture(const std::string& name) { return std::string(TILLORA_FIXTURES) + "/" + name; }

std::string expected_output(const std::string& fixture_name, const std::string& file) {
    return read_file_bytes(fixture(fixture_name) + "/expected/" + file);
}

// Only the version constants and the program folder differ from default-built process values.
ProcessValues started_values(const std::string& Programmpfad) {
    ProcessValues pv;
    set_version_constants(pv);
    pv.Programmpfad = Programmpfad;
    return pv;
}

}  // namespace tillora::test
