#include "platform/replacing_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "platform/file_access.h"
#include "platform/file_fault.h"
#include "platform/folders.h"
#include "platform/leftovers.h"
#include "platform/system_call.h"

namespace tillora {

namespace {

// A new output is made open to its owner alone; it gets its access when it is complete.
constexpr mode_t kWhileWritten = 0600;

}  // namespace

ReplacingFile::ReplacingFile(int folder, const std::string& folder_path, std::string name,
                             Making making)
    : path_(path_in(folder_path, name)), name_(std::move(name)) {
    // The folder's own descriptor: the file does not depend on the lifetime of the caller's.
    const auto dup = system_call([&] { return ::fcntl(folder, F_DUPFD_CLOEXEC, 0); });
    if (dup.failed()) throw file_fault(path_, "cannot create the file", dup.error);
    folder_ = FileDescriptor(dup.value);
    int error = 0;
    if (making == Making::UnnamedWherePossible) {
        const auto made = system_call([&] {
            return ::openat(folder_.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, kWhileWritten);
        });
        if (!made.failed()) fd_ = FileDescriptor(made.value);
    }
    unnamed_ = fd_.is_open();
    if (!unnamed_) {
        // A file system without unnamed files (or a folder that takes no file at all: the named
        // attempt gives its cause).
        for (int attempt = 0; attempt < 100 && !fd_.is_open(); ++attempt) {
            temporary_ = temporary_name(name_);
            const auto made = system_call([&] {
                return ::openat(folder_.get(), temporary_.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                kWhileWritten);
            });
            if (!made.failed()) fd_ = FileDescriptor(made.value);
            error = made.error;
            if (error != 0 && error != EEXIST) break;
        }
        if (!fd_.is_open()) {
            temporary_.clear();
            throw file_fault(path_, "cannot create the file", error, kept_note());
        }
    }
    // Locked for as long as this writer lives, so that the clean-up of leftovers leaves it
    // alone; a file system without such locks has no leftovers cleared either, as the clean-up
    // cannot take the lock.
    (void)error_of([&] { return ::flock(fd_.get(), LOCK_EX | LOCK_NB); });
}

void ReplacingFile::write_all(const char* data, std::size_t size) {
    if (!fd_.is_open()) throw file_fault(path_, "cannot write", "the file is closed");
    for (std::size_t done = 0; done < size;) {
        const auto n = system_call([&] { return ::write(fd_.get(), data + done, size - done); });
        if (n.failed()) fail("cannot write", n.error);
        done += static_cast<std::size_t>(n.value);
    }
}

void ReplacingFile::name_unnamed_file() {
    // A name of its own first: a file cannot be linked over an existing name.
    const std::string proc = path_of_descriptor(fd_.get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string n = temporary_name(name_);
        int error = error_of(
            [&] { return ::linkat(fd_.get(), "", folder_.get(), n.c_str(), AT_EMPTY_PATH); });
        // Linking a descriptor needs a privilege that linking its path in /proc does not.
        if (error != 0 && error != EEXIST)
            error = error_of([&] {
                return ::linkat(AT_FDCWD, proc.c_str(), folder_.get(), n.c_str(),
                                AT_SYMLINK_FOLLOW);
            });
        if (error == 0) {
            temporary_ = std::move(n);
            return;
        }
        if (error != EEXIST) fail("cannot give the file its name", error);
    }
    fail("cannot give the file its name", EEXIST);
}

void ReplacingFile::commit() {
    if (!fd_.is_open()) throw file_fault(path_, "cannot write", "the file is closed");
    {
        const ReplacedFile old = look_at_replaced(folder_.get(), name_);
        if (const int error = give_access(fd_.get(), folder_.get(), old))
            fail("cannot set the file's access", error);
    }
    // The data goes to the disk before the file takes the name: a crash after the rename finds
    // the whole new file under it, not an empty one.
    if (const int error = error_of([&] { return ::fdatasync(fd_.get()); }))
        fail("cannot write", error);
    if (unnamed_) name_unnamed_file();
    // Closing reports what the file system could not store; the lock stays with a second
    // descriptor until the file has its name.
    const auto holder = system_call([&] { return ::fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0); });
    FileDescriptor lock_holder(holder.failed() ? -1 : holder.value);
    // Not made again when a signal interrupts it: the descriptor is closed all the same, and
    // an interrupted close has nothing more to report.
    if (::close(fd_.release()) != 0 && errno != EINTR) {
        const int error = errno;
        fd_ = std::move(lock_holder);
        fail("cannot write", error);
    }
    const int error = error_of([&] {
        return ::renameat(folder_.get(), temporary_.c_str(), folder_.get(), name_.c_str());
    });
    if (error != 0) {
        fd_ = std::move(lock_holder);
        const std::string cause = cause_of_failed_rename(error);
        discard();
        throw file_fault(path_, "cannot give the file its name", cause, kept_note());
    }
    temporary_.clear();
}

void ReplacingFile::fail(const std::string& what, int error) {
    discard();
    throw file_fault(path_, what, error, kept_note());
}

std::string ReplacingFile::kept_note() const {
    struct stat st {};
    return error_of([&] {
               return ::fstatat(folder_.get(), name_.c_str(), &st, AT_SYMLINK_NOFOLLOW);
           }) == 0
               ? "; the previous file is kept"
               : "; no file is left under that name";
}

std::string ReplacingFile::cause_of_failed_rename(int error) const {
    // In a folder with the sticky bit (as /tmp has) only the owner of a file, of the folder or
    // root may replace it.
    struct stat folder {
    }, there{};
    if (error == EPERM && error_of([&] { return ::fstat(folder_.get(), &folder); }) == 0 &&
        (folder.st_mode & S_ISVTX) &&
        error_of([&] {
            return ::fstatat(folder_.get(), name_.c_str(), &there, AT_SYMLINK_NOFOLLOW);
        }) == 0 &&
        there.st_uid != ::geteuid())
        return "the file there belongs to another user (uid " + std::to_string(there.st_uid) +
               "), and this folder lets only a file's owner replace it";
    return std::strerror(error);
}

void ReplacingFile::discard() {
    if (!temporary_.empty()) {
        // A name that cannot be removed is a leftover that the next run clears.
        (void)error_of([&] { return ::unlinkat(folder_.get(), temporary_.c_str(), 0); });
        temporary_.clear();
    }
    fd_ = FileDescriptor();
}

}  // namespace tillora
