#include "platform/file_access.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <optional>
#include <vector>

#include "platform/access_acl.h"
#include "platform/system_call.h"

namespace tillora {

ReplacedFile look_at_replaced(int folder, const std::string& name) {
    ReplacedFile old;
    const auto opened = system_call(
        [&] { return ::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC); });
    if (opened.failed()) return old;
    old.file = FileDescriptor(opened.value);
    if (error_of([&] { return ::fstat(old.file.get(), &old.status); }) != 0)
        old.file = FileDescriptor();
    return old;
}

namespace {

// Permission bits whose group part grants no more than the others part does.
mode_t group_no_more_than_others(mode_t mode) {
    return (mode & ~mode_t{070}) | (mode & ((mode & 07) << 3));
}

// The process's umask. Reading it means setting it: the process makes no file between the two
// calls, since it has one thread.
mode_t current_umask() {
    const mode_t mask = ::umask(0);
    (void)::umask(mask);  // gives back the 0 just set
    return mask;
}

// What the access of the file `fd` is to be, and what is left to do when a step fails.
class Access {
public:
    explicit Access(int fd) : fd_(fd) {}
    // Sets the access ACL `entries` (which also sets the permission bits), or where the file is
    // to have none, removes the one it may have taken from the folder's default ACL and sets the
    // bits `mode`. Where the ACL cannot be set, the file has none and its group class gets no
    // more than the others.
    void set(mode_t mode, const std::optional<std::vector<acl::Entry>>& entries) {
        intended_ = entries ? acl::mode_of(*entries) : mode;
        if (entries) {
            const std::string bytes = acl::attribute(*entries);
            if (error_of([&] {
                    return ::fsetxattr(fd_, acl::kAccessAttribute, bytes.data(), bytes.size(), 0);
                }) == 0)
                return;
            mode = group_no_more_than_others(intended_);
            intended_ = mode;
        }
        const int removed = error_of([&] { return ::fremovexattr(fd_, acl::kAccessAttribute); });
        // An ACL that stays gives its named users and groups up to the group bits: they then
        // get no more than the others.
        if (removed != 0 && removed != ENODATA && removed != EOPNOTSUPP) {
            mode = group_no_more_than_others(mode);
            intended_ = mode;
        }
        if (const int error = error_of([&] { return ::fchmod(fd_, mode); })) failed_ = error;
    }
    // 0, or the error of a failed step when the file now grants more than it was to, or than
    // `limit` allows.
    int outcome(mode_t limit) const {
        if (failed_ == 0) return 0;
        struct stat st {};
        if (error_of([&] { return ::fstat(fd_, &st); }) != 0) return failed_;
        return (st.st_mode & 0777 & ~(intended_ & limit)) != 0 ? failed_ : 0;
    }

private:
    int fd_;
    mode_t intended_ = 0;
    int failed_ = 0;
};

// The access of the old file `old`, which the new file's owner owns too.
int keep_access_of(int fd, const ReplacedFile& old, bool group_kept) {
    mode_t mode = old.status.st_mode & 0777;
    std::string bytes;
    bool acl_copied = acl::read_attribute(old.file.get(), acl::kAccessAttribute, bytes) == 0;
    std::optional<std::vector<acl::Entry>> entries;
    if (acl_copied && !bytes.empty()) {
        entries = acl::parse(bytes);
        acl_copied = entries.has_value();
    }
    if (!group_kept || !acl_copied) {
        // The group class of a file whose group is not the group the access was made for.
        mode = group_no_more_than_others(mode);
        if (entries) {
            const std::uint16_t others = acl::rights_of(*entries, acl::kOthers).value_or(0);
            acl::limit(*entries, acl::kOwningGroup, others);
            acl::limit(*entries, acl::kMask, others);
        }
    }
    if (!acl_copied) entries.reset();
    Access access(fd);
    access.set(mode, entries);
    return access.outcome(0777);
}

// The permissions of a new file, granting group and others no more than `limit` allows.
int new_file_access(int fd, int folder, mode_t limit) {
    std::string bytes;
    std::optional<std::vector<acl::Entry>> entries;
    // A folder whose default ACL cannot be read gives the permissions a folder without one gives.
    if (acl::read_attribute(folder, acl::kDefaultAttribute, bytes) == 0 && !bytes.empty())
        entries = acl::parse(bytes);
    const mode_t mode = 0666 & ~current_umask() & limit;
    if (entries) acl::limit_to_mode(*entries, 0666 & limit);
    Access access(fd);
    access.set(mode, entries);
    return access.outcome(limit);
}

}  // namespace

int give_access(int fd, int folder, const ReplacedFile& old) {
    if (!old.plain_file()) {
        // There is no access that the file could exceed: whatever a failed step left is the
        // access a new file gets there.
        (void)new_file_access(fd, folder, 0777);
        return 0;
    }
    struct stat made {};
    if (const int error = error_of([&] { return ::fstat(fd, &made); })) return error;
    if (made.st_uid == old.status.st_uid) {
        const bool group_kept =
            made.st_gid == old.status.st_gid ||
            error_of([&] { return ::fchown(fd, static_cast<uid_t>(-1), old.status.st_gid); }) == 0;
        return keep_access_of(fd, old, group_kept);
    }
    // Root, and whoever else may give a file away, keeps the owner of another user's file and
    // then its group too.
    if (error_of([&] { return ::fchown(fd, old.status.st_uid, old.status.st_gid); }) == 0)
        return keep_access_of(fd, old, true);
    return new_file_access(fd, folder, 0700 | (old.status.st_mode & 077));
}

}  // namespace tillora
