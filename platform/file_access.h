#pragma once
// The access a new output gets: who owns it and who may read or write it. It is made with no
// access for group and others and given its access just before it takes its name, so that no
// one but its owner can open it while it is written, and it never grants more than the file it
// replaces did.
#include <sys/stat.h>
#include <string>

#include "platform/file_descriptor.h"

namespace tillora {

// What stands at an output's name before it is replaced, looked at without being opened for
// reading or writing (its bits may deny that to its owner).
struct ReplacedFile {
    FileDescriptor file;  // opened with O_PATH; closed when nothing stands at the name
    struct stat status {};
    bool plain_file() const { return file.is_open() && S_ISREG(status.st_mode); }
};
ReplacedFile look_at_replaced(int folder, const std::string& name);

// Gives the new file open as `fd`, on its way to replace `old` in the folder open as `folder`,
// its access:
// - When the user who runs may keep the owner of the plain file it replaces (that user's own
//   file, or any file for root), the owner, the group, the permission bits (never setuid, setgid
//   or sticky) and the access ACL of that file. Where the group cannot be kept (a group the user
//   is not in) or the ACL cannot be copied, the group class (the group bits, the ACL's owning
//   group and its mask) gets no more than the others had.
// - Otherwise the permissions of a new file (0666 less the umask, or the folder's default ACL),
//   and for another user's file no more for group and others than that file granted.
// Gives 0, or the error number of a step that failed and left the file granting more than the
// access it was to get; a step that failed and left it granting less is no fault.
int give_access(int fd, int folder, const ReplacedFile& old);

}  // namespace tillora
