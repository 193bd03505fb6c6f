// The run folder's lock: an advisory lock of the folder itself, which every run takes for its
// length, so that a second run in the folder waits for the first. Any process that may open the
// folder can take such a lock, readers of the folder too; a run waits only for a holder that may
// write the folder's files, so that a user who may merely read the folder cannot hold the runs
// of those who write there.
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string_view>

#include "platform/access_acl.h"
#include "platform/file_fault.h"
#include "platform/folders.h"
#include "platform/input_files.h"
#include "platform/system_call.h"

namespace tillora {

namespace {

// Who a process is to the file system: its file-system user id, and every group it is in.
struct Credentials {
    uid_t user = 0;
    std::vector<gid_t> groups;
};

// The whole text of a file of /proc; nothing when it cannot be read.
std::optional<std::string> proc_text(const std::string& path) {
    try {
        const FileBytes bytes = read_input(AT_FDCWD, path, path, 1 << 24);
        return std::string(bytes.view());
    } catch (const Fault&) {
        return std::nullopt;
    }
}

// Whether a line of the kernel's list of locks is a lock taken with flock of the file `st` and
// held rather than waited for: "1: FLOCK  ADVISORY  WRITE 1234 fe:01:56789 0 EOF", where a
// waiter's line has "->" after the number. Gives the process that took the lock.
std::optional<pid_t> flock_held(const std::string& line, const struct stat& st) {
    std::istringstream fields(line);
    std::string number, kind, advisory, mode, device;
    long pid = 0;
    if (!(fields >> number >> kind) || kind != "FLOCK") return std::nullopt;
    if (!(fields >> advisory >> mode >> pid >> device)) return std::nullopt;
    unsigned major_number = 0, minor_number = 0;
    unsigned long long inode = 0;
    char colon1 = 0, colon2 = 0;
    std::istringstream id(device);
    if (!(id >> std::hex >> major_number >> colon1 >> minor_number >> colon2 >> std::dec >>
          inode) ||
        colon1 != ':' || colon2 != ':')
        return std::nullopt;
    if (major_number != ::major(st.st_dev) || minor_number != ::minor(st.st_dev) ||
        inode != static_cast<unsigned long long>(st.st_ino))
        return std::nullopt;
    return static_cast<pid_t>(pid);
}

// The processes that took the locks of the file `st` that are held now, as the kernel's list of
// locks gives them; nothing when the list cannot be read. A process that took a lock may have
// gone, or passed its descriptor on, while the lock stays held.
std::optional<std::vector<pid_t>> lock_takers(const struct stat& st) {
    const std::optional<std::string> locks = proc_text("/proc/locks");
    if (!locks) return std::nullopt;
    std::vector<pid_t> takers;
    std::istringstream lines(*locks);
    for (std::string line; std::getline(lines, line);)
        if (const std::optional<pid_t> pid = flock_held(line, st)) takers.push_back(*pid);
    return takers;
}

enum class Holds { kYes, kNo, kCannotTell };

// Whether process `pid` holds a descriptor that holds the lock of the file `st`: the notes on
// its descriptors in /proc say so in lines "lock:\t" followed by a line of the list of locks.
// Another user's notes can be read only by root.
Holds holds_lock(pid_t pid, const struct stat& st) {
    const std::string folder = "/proc/" + std::to_string(pid) + "/fdinfo";
    std::optional<std::vector<FolderEntry>> descriptors;
    try {
        descriptors = list_folder_if_there(folder);
    } catch (const Fault&) {
        return Holds::kCannotTell;
    }
    if (!descriptors) return Holds::kNo;  // the process is gone
    for (const FolderEntry& d : *descriptors) {
        const std::optional<std::string> notes = proc_text(path_in(folder, d.name));
        if (!notes) continue;  // a descriptor closed meanwhile
        std::istringstream lines(*notes);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("lock:", 0) == 0 && flock_held(line.substr(5), st)) return Holds::kYes;
    }
    return Holds::kNo;
}

// The credentials of process `pid` from its status in /proc ("Uid:" and "Gid:" give the real,
// effective, saved and file-system ids; "Groups:" the other groups); nothing when they cannot be
// read (a process that is gone, or one the kernel does not show).
std::optional<Credentials> credentials_of(pid_t pid) {
    if (pid <= 0) return std::nullopt;
    const std::optional<std::string> status = proc_text("/proc/" + std::to_string(pid) + "/status");
    if (!status) return std::nullopt;
    Credentials c;
    bool user = false, group = false;
    std::istringstream lines(*status);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "Uid:" || key == "Gid:") {
            unsigned long ids[4] = {};
            if (!(fields >> ids[0] >> ids[1] >> ids[2] >> ids[3])) return std::nullopt;
            if (key == "Uid:") {
                c.user = static_cast<uid_t>(ids[3]);
                user = true;
            } else {
                c.groups.push_back(static_cast<gid_t>(ids[3]));
                group = true;
            }
        } else if (key == "Groups:") {
            for (unsigned long g = 0; fields >> g;) c.groups.push_back(static_cast<gid_t>(g));
        }
    }
    if (!user || !group) return std::nullopt;
    return c;
}

// Whether a process with the credentials `c` may make files in the folder `st`, whose access ACL
// is `entries` (empty when it has none): it needs the rights to write and to search it, which
// the folder's owner, its groups and the others get from the permission bits or the ACL.
bool may_make_files(const Credentials& c, const struct stat& st,
                    const std::vector<acl::Entry>& entries) {
    constexpr std::uint16_t kNeeded = acl::kWrite | acl::kSearch;
    auto enough = [&](std::uint16_t rights) { return (rights & kNeeded) == kNeeded; };
    if (c.user == 0) return true;
    if (c.user == st.st_uid) return enough(static_cast<std::uint16_t>((st.st_mode >> 6) & 7));
    auto in_group = [&](gid_t g) {
        return std::find(c.groups.begin(), c.groups.end(), g) != c.groups.end();
    };
    if (entries.empty()) {
        if (in_group(st.st_gid)) return enough(static_cast<std::uint16_t>((st.st_mode >> 3) & 7));
        return enough(static_cast<std::uint16_t>(st.st_mode & 7));
    }
    const std::uint16_t mask = acl::rights_of(entries, acl::kMask).value_or(7);
    for (const acl::Entry& e : entries)
        if (e.tag == acl::kNamedUser && e.id == c.user) return enough(e.rights & mask);
    // A process in any of the groups the list names gets the rights of one of them, and not the
    // others' rights even where no group entry grants enough.
    bool matched = false;
    for (const acl::Entry& e : entries) {
        const bool member = (e.tag == acl::kOwningGroup && in_group(st.st_gid)) ||
                            (e.tag == acl::kNamedGroup && in_group(e.id));
        if (!member) continue;
        if (enough(e.rights & mask)) return true;
        matched = true;
    }
    if (matched) return false;
    return enough(acl::rights_of(entries, acl::kOthers).value_or(0));
}

// Whether a process that may make files in the folder open as `fd` holds its lock. The process
// that took the lock is asked first; where it is gone, holds the lock no more or may not write
// the folder, every process that holds a descriptor of the lock is. A holder that cannot be seen
// (another user's process where the system hides them) is not waited for: a run waits only for
// a holder known to be a writer, so that no reader can make it wait.
bool held_by_a_writer(int fd) {
    struct stat st {};
    if (error_of([&] { return ::fstat(fd, &st); }) != 0) return true;
    const std::optional<std::vector<pid_t>> takers = lock_takers(st);
    // A list that cannot be read, or a lock given up meanwhile: the lock call waits as ever.
    if (!takers || takers->empty()) return true;
    std::string bytes;
    std::vector<acl::Entry> entries;
    if (acl::read_attribute(fd, acl::kAccessAttribute, bytes) != 0) return true;
    if (!bytes.empty()) {
        std::optional<std::vector<acl::Entry>> parsed = acl::parse(bytes);
        if (!parsed) return true;
        entries = std::move(*parsed);
    }
    auto writer = [&](pid_t pid) {
        const std::optional<Credentials> c = credentials_of(pid);
        return c && may_make_files(*c, st, entries);
    };
    for (const pid_t pid : *takers)
        if (holds_lock(pid, st) != Holds::kNo && writer(pid)) return true;
    std::optional<std::vector<FolderEntry>> processes;
    try {
        processes = list_folder_if_there("/proc");
    } catch (const Fault&) {
        // A /proc that cannot be listed shows no holder beyond those the list of locks named.
    }
    if (!processes) return false;
    for (const FolderEntry& e : *processes) {
        if (e.name.empty() || e.name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(e.name));
        if (std::find(takers->begin(), takers->end(), pid) != takers->end()) continue;
        if (holds_lock(pid, st) == Holds::kYes && writer(pid)) return true;
    }
    return false;
}

// Set by the signal handler, which can reach nothing but a variable of the program's own.
volatile sig_atomic_t ticked = 0;

void on_tick(int) { ticked = 1; }

// For as long as it lives, a signal interrupts the process once a second, so that a call that
// waits returns with EINTR; `ticked` says that it came. Where the signal or the timer cannot be
// set (the calls fail only for arguments they do not get here), the wait goes on in the lock
// call without a word, as a wait for a writer would; the settings before are put back at the end
// in the same way.
class Ticks {
public:
    Ticks() {
        ticked = 0;
        struct sigaction action {};
        action.sa_handler = on_tick;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no SA_RESTART: the waiting call is to return
        (void)::sigaction(SIGALRM, &action, &old_action_);
        sigset_t alarm;
        sigemptyset(&alarm);
        sigaddset(&alarm, SIGALRM);
        (void)::pthread_sigmask(SIG_UNBLOCK, &alarm, &old_mask_);
        const itimerval every_second{{1, 0}, {1, 0}};
        (void)::setitimer(ITIMER_REAL, &every_second, &old_timer_);
    }
    ~Ticks() {
        (void)::setitimer(ITIMER_REAL, &old_timer_, nullptr);
        (void)::pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
        (void)::sigaction(SIGALRM, &old_action_, nullptr);
    }
    Ticks(const Ticks&) = delete;
    Ticks& operator=(const Ticks&) = delete;
    // Whether a tick came since the last call.
    bool take() {
        const bool came = ticked != 0;
        ticked = 0;
        return came;
    }

private:
    struct sigaction old_action_ {};
    sigset_t old_mask_{};
    itimerval old_timer_{};
};

}  // namespace

void Folder::lock(const std::function<void()>& on_long_wait) {
    const auto tried = system_call([&] { return ::flock(fd_.get(), LOCK_EX | LOCK_NB); });
    if (!tried.failed()) return;
    if (tried.error != EWOULDBLOCK) throw file_fault(path_, "cannot lock the folder", tried.error);
    if (!held_by_a_writer(fd_.get())) return;
    // The wait blocks in the lock call (where the kernel's list of locks shows it); each second
    // it is woken to say once that it waits, and to look again at who holds the lock: a writer
    // may have passed it on to a reader.
    Ticks ticks;
    bool said = false;
    for (;;) {
        // The one call of the layer that is not made again at once when a signal interrupts it:
        // the interruption is the point.
        if (::flock(fd_.get(), LOCK_EX) == 0) return;
        const int error = errno;
        if (error != EINTR) throw file_fault(path_, "cannot lock the folder", error);
        if (!ticks.take()) continue;
        if (!said) {
            said = true;
            on_long_wait();
        }
        if (!held_by_a_writer(fd_.get())) return;
    }
}

}  // namespace tillora
