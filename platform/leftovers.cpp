#include "platform/leftovers.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <ctime>
#include <string_view>

#include "platform/file_descriptor.h"
#include "platform/system_call.h"

namespace tillora {

namespace {

constexpr char kMark[] = ".tillora-";
constexpr std::size_t kMarkSize = sizeof kMark - 1;
constexpr std::size_t kRandomSize = 6;
// The letters of the random part of a writer's own name.
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// How much of the final name a writer's own name keeps: with the mark and the random part it
// stays within the longest name a file system takes.
constexpr std::size_t kKeptName = 200;

// Whether `n` is a name that temporary_name gives a file on its way to one of `outputs`.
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

// The user's own plain file `found` (open with O_PATH, with the status `st`) opened so that its
// lock can be tested. Where its bits deny reading, reading is allowed for a moment;
// `changed_mode` then tells the caller to set the bits back.
FileDescriptor open_to_lock(const FileDescriptor& found, const struct stat& st,
                            bool& changed_mode) {
    const std::string path = path_of_descriptor(found.get());
    auto open_it = [&] {
        return system_call(
            [&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
    };
    changed_mode = false;
    auto opened = open_it();
    if (!opened.failed()) return FileDescriptor(opened.value);
    if (opened.error != EACCES ||
        error_of([&] { return ::chmod(path.c_str(), (st.st_mode & 07777) | S_IRUSR); }) != 0)
        return FileDescriptor();
    changed_mode = true;
    opened = open_it();
    if (!opened.failed()) return FileDescriptor(opened.value);
    // Its bits back as they were; should that fail, the file grants its owner reading and no
    // one else anything more, which is all there is to do.
    (void)error_of([&] { return ::chmod(path.c_str(), st.st_mode & 07777); });
    changed_mode = false;
    return FileDescriptor();
}

// Whether the name `n` in `folder` still stands for the file `st`.
bool still_names(int folder, const std::string& n, const struct stat& st) {
    struct stat named {};
    return error_of([&] { return ::fstatat(folder, n.c_str(), &named, AT_SYMLINK_NOFOLLOW); }) ==
               0 &&
           named.st_dev == st.st_dev && named.st_ino == st.st_ino;
}

}  // namespace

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

void remove_abandoned_files(int folder, const std::vector<std::string>& names,
                            const std::vector<std::string>& outputs) {
    const uid_t me = ::geteuid();
    for (const std::string& n : names) {
        if (!is_temporary_name_of(n, outputs)) continue;
        // Looked at without opening it for reading or writing: a FIFO or a device of such a
        // name would wait, and a file whose bits deny reading is still the user's to remove.
        const auto opened = system_call(
            [&] { return ::openat(folder, n.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC); });
        if (opened.failed()) continue;
        const FileDescriptor found(opened.value);
        struct stat st {};
        if (error_of([&] { return ::fstat(found.get(), &st); }) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != me)
            continue;
        // A writer's file has one name, its own. One with more names is a link that someone
        // made to a file: the name goes, and the file, under its other names, stays untouched.
        // A name that cannot be removed stays, here and below: the run does not depend on it.
        if (st.st_nlink > 1) {
            if (still_names(folder, n, st))
                (void)error_of([&] { return ::unlinkat(folder, n.c_str(), 0); });
            continue;
        }
        bool changed_mode = false;
        const FileDescriptor held = open_to_lock(found, st, changed_mode);
        if (!held.is_open()) continue;
        // A writer that lives holds its file's lock; the lock of a writer that is gone is free.
        const bool writer_gone =
            error_of([&] { return ::flock(held.get(), LOCK_EX | LOCK_NB); }) == 0;
        if (writer_gone && still_names(folder, n, st))
            (void)error_of([&] { return ::unlinkat(folder, n.c_str(), 0); });
        // A file that stays (a living writer's, or one that got another name meanwhile) gets
        // its bits back; a failure leaves its owner reading it, and no one else anything more.
        if (changed_mode) (void)error_of([&] { return ::fchmod(held.get(), st.st_mode & 07777); });
    }
}

}  // namespace tillora
