#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>

#include "platform/fault.h"

namespace tillora {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

std::string kind_of_file(mode_t mode) {
    if (S_ISREG(mode)) return "a file";
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a file";
}

std::string path_in(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

namespace {

// Opens for reading without waiting: a FIFO opened for reading waits for a writer, and a device
// may wait for anything.
FileDescriptor open_without_waiting(int at, const std::string& path, const std::string& shown) {
    FileDescriptor file(::openat(at, path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.is_open()) {
        // A socket cannot be opened at all; say what stands there rather than the system's word.
        const int error = errno;
        struct stat st {};
        if (error == ENXIO && ::fstatat(at, path.c_str(), &st, 0) == 0)
            throw Fault(shown + ": cannot read: is " + kind_of_file(st.st_mode));
        throw Fault(shown + ": cannot open: " + std::strerror(error));
    }
    return file;
}

// What stands behind an open file; a Fault naming `shown` when it is not a plain file.
struct stat plain_file_status(const FileDescriptor& file, const std::string& shown) {
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        throw Fault(shown + ": cannot read: " + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) throw Fault(shown + ": cannot read: is " + kind_of_file(st.st_mode));
    return st;
}

}  // namespace

FileDescriptor open_input(int at, const std::string& path, const std::string& shown) {
    FileDescriptor file = open_without_waiting(at, path, shown);
    (void)plain_file_status(file, shown);
    return file;
}

FileBytes::FileBytes(std::string_view bytes)
    : data_(std::make_unique_for_overwrite<char[]>(bytes.size())), size_(bytes.size()) {
    bytes.copy(data_.get(), bytes.size());
}

FileBytes read_input(int at, const std::string& path, const std::string& shown, std::size_t limit) {
    return read_opened_input(open_without_waiting(at, path, shown), shown, limit);
}

FileBytes read_opened_input(const FileDescriptor& file, const std::string& shown,
                            std::size_t limit) {
    const struct stat st = plain_file_status(file, shown);
    auto too_large = [&](unsigned long long size) {
        return Fault(shown + ": cannot read: its " + std::to_string(size) +
                     " bytes are more than the " + std::to_string(limit) +
                     " that a data file may have");
    };
    if (st.st_size > 0 && static_cast<unsigned long long>(st.st_size) > limit)
        throw too_large(static_cast<unsigned long long>(st.st_size));
    // One read past the size the file has now finds the end at once; a file that grows while
    // it is read is read on, to its end or to the limit.
    std::size_t capacity = static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0) + 1;
    std::unique_ptr<char[]> data = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t size = 0;
    for (;;) {
        if (size == capacity) {
            const std::size_t larger = capacity + 64 * 1024;
            std::unique_ptr<char[]> grown = std::make_unique_for_overwrite<char[]>(larger);
            std::memcpy(grown.get(), data.get(), size);
            data = std::move(grown);
            capacity = larger;
        }
        const ssize_t n = ::read(file.get(), data.get() + size, capacity - size);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            throw Fault(shown + ": cannot read: " + std::strerror(errno));
        }
        size += static_cast<std::size_t>(n);
        if (size > limit) throw too_large(size);
        // Less than asked for, ending where the file ended when it was looked at: that is the
        // end, and no further read is needed to find it.
        if (size < capacity && size == static_cast<std::size_t>(st.st_size)) break;
    }
    return FileBytes(std::move(data), size);
}

Folder::Folder(std::string path) : path_(std::move(path)) {
    fd_ = FileDescriptor(::open(path_.empty() ? "." : path_.c_str(),
                                O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
    if (!fd_.is_open()) throw Fault(path_ + ": cannot open the folder: " + std::strerror(errno));
}

int list_folder(FileDescriptor folder, std::vector<FolderEntry>& entries) {
    DIR* d = ::fdopendir(folder.get());
    if (!d) return errno;
    (void)folder.release();  // closedir closes it
    for (;;) {
        errno = 0;
        const dirent* e = ::readdir(d);
        if (!e) break;
        std::string n = e->d_name;
        if (n != "." && n != "..") entries.push_back({std::move(n), e->d_type});
    }
    const int error = errno;
    ::closedir(d);
    return error;
}

namespace {

// The names in the open folder `folder`: 0, or the error number when it cannot be listed. The
// listing reads through a descriptor of its own, so that `folder` stays as it is.
int list_names(int folder, std::vector<std::string>& names) {
    FileDescriptor own(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!own.is_open()) return errno;
    std::vector<FolderEntry> entries;
    const int error = list_folder(std::move(own), entries);
    for (FolderEntry& e : entries) names.push_back(std::move(e.name));
    return error;
}

}  // namespace

std::vector<std::string> Folder::names() const {
    std::vector<std::string> names;
    if (const int error = list_names(fd_.get(), names))
        throw Fault(path_ + ": cannot list the folder: " + std::strerror(error));
    return names;
}

bool Folder::try_lock() {
    for (;;) {
        if (::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EWOULDBLOCK) return false;
        if (errno != EINTR)
            throw Fault(path_ + ": cannot lock the folder: " + std::strerror(errno));
    }
}

void Folder::wait_for_lock() {
    while (::flock(fd_.get(), LOCK_EX) != 0)
        if (errno != EINTR)
            throw Fault(path_ + ": cannot lock the folder: " + std::strerror(errno));
}

void Folder::lock(const std::function<void()>& on_long_wait) {
    if (try_lock()) return;
    // The wait itself blocks in the lock call; a watcher says so when it lasts.
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::thread watcher([&] {
        std::unique_lock<std::mutex> hold(m);
        if (!cv.wait_for(hold, std::chrono::seconds(1), [&] { return done; })) on_long_wait();
    });
    auto stop_watcher = [&] {
        {
            const std::lock_guard<std::mutex> hold(m);
            done = true;
        }
        cv.notify_one();
        watcher.join();
    };
    try {
        wait_for_lock();
    } catch (...) {
        stop_watcher();
        throw;
    }
    stop_watcher();
}

void Folder::sync() const {
    if (::fsync(fd_.get()) != 0)
        throw Fault(path_ + ": cannot flush the folder: " + std::strerror(errno));
    new_names_ = false;
}

namespace {

constexpr char kMark[] = ".tillora-";
constexpr std::size_t kMarkSize = sizeof kMark - 1;
constexpr std::size_t kRandomSize = 6;
// The letters of the random part of a writer's own name.
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// How much of the final name a writer's own name keeps: with the mark and the random part it
// stays within the longest name a file system takes.
constexpr std::size_t kKeptName = 200;

// Whether `n` is a name that ReplacingFile gives a file on its way to one of `outputs`: ".", the
// final name (or as much of it as is kept), ".tillora-" and the random part.
bool is_temporary_name_of(const std::string& n, const std::vector<std::string>& outputs) {
    if (n.size() < 1 + kMarkSize + kRandomSize || n[0] != '.') return false;
    const std::size_t mark = n.size() - kRandomSize - kMarkSize;
    if (n.compare(mark, kMarkSize, kMark) != 0) return false;
    for (std::size_t i = mark + kMarkSize; i < n.size(); ++i)
        if (std::string_view(kLetters).find(n[i]) == std::string_view::npos) return false;
    const std::string_view kept(n.data() + 1, mark - 1);
    for (const std::string& out : outputs)
        if (!out.empty() && kept == std::string_view(out).substr(0, kKeptName)) return true;
    return false;
}

std::string temporary_name(const std::string& name) {
    unsigned char random[kRandomSize] = {};
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        // Without the system's random numbers the process and the time still tell writers apart.
        const unsigned long long seed =
            static_cast<unsigned long long>(::getpid()) * 2654435761ULL ^
            static_cast<unsigned long long>(::time(nullptr));
        for (std::size_t i = 0; i < kRandomSize; ++i)
            random[i] = static_cast<unsigned char>(seed >> (8 * i));
    }
    std::string n = "." + name.substr(0, kKeptName) + kMark;
    for (unsigned char r : random) n += kLetters[r % (sizeof kLetters - 1)];
    return n;
}

}  // namespace

void remove_abandoned_files(int folder, const std::vector<std::string>& outputs) {
    std::vector<std::string> names;
    // A folder that cannot be listed has nothing to clear; whoever uses it reports that.
    if (list_names(folder, names) == 0) remove_abandoned_files(folder, names, outputs);
}

namespace {

// The path under which the file open as `fd` (with O_PATH, too) is opened again or looked at.
std::string path_of_descriptor(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// The file `found` (open with O_PATH, a plain file of the user who runs, with the status `st`)
// opened so that its lock can be taken. The user's own file opens whatever its permission bits:
// where they deny reading, reading is allowed for a moment, and `restore_mode` tells the caller
// to set the bits back when the file turns out to be a living writer's.
FileDescriptor open_to_lock(const FileDescriptor& found, const struct stat& st,
                            bool& restore_mode) {
    const std::string path = path_of_descriptor(found.get());
    constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    restore_mode = false;
    FileDescriptor f(::open(path.c_str(), kFlags));
    if (f.is_open() || errno != EACCES) return f;
    if (::chmod(path.c_str(), (st.st_mode & 07777) | S_IRUSR) != 0) return f;
    restore_mode = true;
    f = FileDescriptor(::open(path.c_str(), kFlags));
    if (!f.is_open()) (void)::chmod(path.c_str(), st.st_mode & 07777);
    return f;
}

}  // namespace

void remove_abandoned_files(int folder, const std::vector<std::string>& names,
                            const std::vector<std::string>& outputs) {
    const uid_t me = ::geteuid();
    for (const std::string& n : names) {
        if (!is_temporary_name_of(n, outputs)) continue;
        // Looked at without opening it for reading or writing: a FIFO or a device of such a
        // name would wait, and a file whose bits deny reading is still the user's to remove.
        const FileDescriptor found(::openat(folder, n.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {
        }, named{};
        if (!found.is_open() || ::fstat(found.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != me)
            continue;
        bool restore_mode = false;
        const FileDescriptor held = open_to_lock(found, st, restore_mode);
        if (!held.is_open()) continue;
        // A writer that lives holds its file's lock; the lock of a writer that is gone is free.
        if (::flock(held.get(), LOCK_EX | LOCK_NB) != 0) {
            if (restore_mode) (void)::fchmod(held.get(), st.st_mode & 07777);
            continue;
        }
        if (::fstatat(folder, n.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == st.st_dev && named.st_ino == st.st_ino)
            (void)::unlinkat(folder, n.c_str(), 0);
    }
}

namespace {

// The extended attribute that holds a file's access ACL.
constexpr char kAccessAcl[] = "system.posix_acl_access";

// The access ACL of the file open as `fd` (with O_PATH, too), as the bytes of its attribute:
// 0, with `acl` empty when the file has none or its file system knows no ACLs; otherwise the
// error number.
int read_access_acl(int fd, std::string& acl) {
    const std::string path = path_of_descriptor(fd);
    acl.assign(256, '\0');
    for (;;) {
        const ssize_t n = ::getxattr(path.c_str(), kAccessAcl, acl.data(), acl.size());
        if (n >= 0) {
            acl.resize(static_cast<std::size_t>(n));
            return 0;
        }
        if (errno == ENODATA || errno == EOPNOTSUPP) {
            acl.clear();
            return 0;
        }
        if (errno != ERANGE) return errno;
        const ssize_t size = ::getxattr(path.c_str(), kAccessAcl, nullptr, 0);
        if (size < 0) return errno;
        acl.assign(static_cast<std::size_t>(size) + 1, '\0');
    }
}

// The rights of the owning group in the ACL attribute `acl` limited to those of the others, for a
// file whose group is no longer the group the ACL was made for: false when `acl` is not an
// attribute of the layout the kernel gives (a version word, then entries of a tag, the rights
// and an id).
bool limit_owning_group_to_others(std::string& acl) {
    struct Entry {
        std::uint16_t tag, rights;
        std::uint32_t id;
    };
    constexpr std::uint16_t kOwningGroup = 0x04, kOthers = 0x20;
    constexpr std::size_t kHead = sizeof(std::uint32_t);
    if (acl.size() < kHead || (acl.size() - kHead) % sizeof(Entry) != 0) return false;
    const std::size_t n = (acl.size() - kHead) / sizeof(Entry);
    auto entry = [&](std::size_t i) { return acl.data() + kHead + i * sizeof(Entry); };
    std::uint16_t others = 0;
    bool found = false;
    for (std::size_t i = 0; i < n; ++i) {
        Entry e{};
        std::memcpy(&e, entry(i), sizeof e);
        if (e.tag == kOthers) {
            others = e.rights;
            found = true;
        }
    }
    if (!found) return false;
    for (std::size_t i = 0; i < n; ++i) {
        Entry e{};
        std::memcpy(&e, entry(i), sizeof e);
        if (e.tag != kOwningGroup) continue;
        e.rights &= others;
        std::memcpy(entry(i), &e, sizeof e);
    }
    return true;
}

// Permission bits whose group part grants no more than the others part does.
mode_t group_no_more_than_others(mode_t mode) {
    return (mode & ~mode_t{070}) | (mode & ((mode & 07) << 3));
}

// Gives the new file `fd` the access of the user's own plain file `old` (open as `old_fd`, with
// the status `st`): its permission bits but setuid, setgid and sticky, its group and its access
// ACL. Where the group or the ACL cannot be carried over, the group of the new file gets no more
// than the others had.
void take_access_of(int fd, int old_fd, const struct stat& st) {
    struct stat made {};
    const bool group_kept =
        ::fstat(fd, &made) == 0 && (made.st_gid == st.st_gid || ::fchown(fd, -1, st.st_gid) == 0);
    mode_t mode = st.st_mode & 0777;
    std::string acl;
    bool acl_kept = read_access_acl(old_fd, acl) == 0;
    if (!group_kept) {
        mode = group_no_more_than_others(mode);
        if (!acl.empty()) acl_kept = acl_kept && limit_owning_group_to_others(acl);
    }
    (void)::fchmod(fd, mode);
    // The new file may have taken entries of the folder's default ACL that the old file did not
    // have: an old file without an ACL leaves the new one without one too.
    if (acl_kept)
        acl_kept = acl.empty() ? ::fremovexattr(fd, kAccessAcl) == 0 || errno == ENODATA ||
                                     errno == EOPNOTSUPP
                               : ::fsetxattr(fd, kAccessAcl, acl.data(), acl.size(), 0) == 0;
    if (!acl_kept) {
        (void)::fremovexattr(fd, kAccessAcl);
        (void)::fchmod(fd, group_no_more_than_others(mode));
    }
}

}  // namespace

ReplacingFile::ReplacingFile(int folder, const std::string& folder_path, std::string name,
                             Making making)
    : path_(path_in(folder_path, name)), name_(std::move(name)) {
    // The folder's own descriptor: the file does not depend on the lifetime of the caller's.
    folder_ = FileDescriptor(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
    if (!folder_.is_open())
        throw Fault(path_ + ": cannot create the file: " + std::strerror(errno));
    // The access of a plain file it replaces is kept when that file is the user's own. It is
    // looked at without being opened for reading: its bits may deny that to its owner.
    const FileDescriptor old(
        ::openat(folder_.get(), name_.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat old_status {};
    const bool replaces_own_file = old.is_open() && ::fstat(old.get(), &old_status) == 0 &&
                                   S_ISREG(old_status.st_mode) && old_status.st_uid == ::geteuid();
    constexpr mode_t kNewFile = 0666;  // less the umask
    if (making == Making::UnnamedWherePossible)
        fd_ =
            FileDescriptor(::openat(folder_.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, kNewFile));
    unnamed_ = fd_.is_open();
    if (!unnamed_) {
        // A file system without unnamed files (or a folder that takes no file at all: the named
        // attempt gives its cause).
        for (int attempt = 0; attempt < 100 && !fd_.is_open(); ++attempt) {
            temporary_ = temporary_name(name_);
            fd_ = FileDescriptor(::openat(folder_.get(), temporary_.c_str(),
                                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                          kNewFile));
            if (!fd_.is_open() && errno != EEXIST) break;
        }
        if (!fd_.is_open()) {
            const int error = errno;
            temporary_.clear();
            throw Fault(path_ + ": cannot create the file: " + std::strerror(error));
        }
    }
    // Locked for as long as this writer lives: remove_abandoned_files leaves it alone.
    (void)::flock(fd_.get(), LOCK_EX | LOCK_NB);
    if (replaces_own_file) take_access_of(fd_.get(), old.get(), old_status);
}

ReplacingFile::~ReplacingFile() { discard(); }

int ReplacingFile::write_all(const char* data, std::size_t size, std::size_t& done) {
    done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_.get(), data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

void ReplacingFile::commit() {
    if (!fd_.is_open()) throw Fault(path_ + ": cannot write: the file is closed");
    // The data goes to the disk before the file takes the name: a crash after the rename finds
    // the whole new file under it, not an empty one.
    if (::fdatasync(fd_.get()) != 0) fail("cannot write", errno);
    if (unnamed_) {
        // A name of its own first: a file cannot be linked over an existing name.
        const std::string proc = path_of_descriptor(fd_.get());
        for (int attempt = 0; attempt < 100 && temporary_.empty(); ++attempt) {
            std::string n = temporary_name(name_);
            if (::linkat(fd_.get(), "", folder_.get(), n.c_str(), AT_EMPTY_PATH) == 0 ||
                (errno != EEXIST && ::linkat(AT_FDCWD, proc.c_str(), folder_.get(), n.c_str(),
                                             AT_SYMLINK_FOLLOW) == 0))
                temporary_ = std::move(n);
            else if (errno != EEXIST)
                fail("cannot give the file its name", errno);
        }
        if (temporary_.empty()) fail("cannot give the file its name", EEXIST);
    }
    // Closing reports what the file system could not store; the lock stays with a second
    // descriptor until the file has its name.
    FileDescriptor lock_holder(::fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0));
    if (::close(fd_.release()) != 0) {
        const int error = errno;
        fd_ = std::move(lock_holder);
        fail("cannot write", error);
    }
    if (const int error = take_final_name()) {
        fd_ = std::move(lock_holder);
        const std::string cause = cause_of_failed_rename(error);
        discard();
        throw Fault(path_ + ": cannot give the file its name: " + cause + kept_note());
    }
    temporary_.clear();
}

void ReplacingFile::fail(const std::string& what, int error) {
    discard();
    throw Fault(path_ + ": " + what + ": " + std::strerror(error) + kept_note());
}

std::string ReplacingFile::kept_note() const {
    struct stat st {};
    return ::fstatat(folder_.get(), name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
               ? "; the previous file is kept"
               : "; no file is left under that name";
}

std::string ReplacingFile::cause_of_failed_rename(int error) const {
    // In a folder with the sticky bit (as /tmp has) only the owner of a file, of the folder or
    // root may replace it.
    struct stat folder {
    }, there{};
    if (error == EPERM && ::fstat(folder_.get(), &folder) == 0 && (folder.st_mode & S_ISVTX) &&
        ::fstatat(folder_.get(), name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        there.st_uid != ::geteuid())
        return "the file there belongs to another user (uid " + std::to_string(there.st_uid) +
               "), and this folder lets only a file's owner replace it";
    return std::strerror(error);
}

int ReplacingFile::take_final_name() {
    return ::renameat(folder_.get(), temporary_.c_str(), folder_.get(), name_.c_str()) == 0 ? 0
                                                                                            : errno;
}

void ReplacingFile::discard() {
    if (!temporary_.empty()) {
        (void)::unlinkat(folder_.get(), temporary_.c_str(), 0);
        temporary_.clear();
    }
    fd_ = FileDescriptor();
}

}  // namespace tillora
