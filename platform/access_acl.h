#pragma once
// POSIX access control lists as Linux stores them, in the extended attributes
// "system.posix_acl_access" (a file's access ACL) and "system.posix_acl_default" (the ACL a
// folder gives the files made in it): a little-endian version word, then one entry of a tag,
// the rights and an id for each user or group the list names.
#include <sys/types.h>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tillora::acl {

inline constexpr char kAccessAttribute[] = "system.posix_acl_access";
inline constexpr char kDefaultAttribute[] = "system.posix_acl_default";
inline constexpr std::uint32_t kVersion = 2;

// The tags of the entries.
inline constexpr std::uint16_t kOwner = 0x01;        // the file's owner
inline constexpr std::uint16_t kNamedUser = 0x02;    // a user the list names by its id
inline constexpr std::uint16_t kOwningGroup = 0x04;  // the file's group
inline constexpr std::uint16_t kNamedGroup = 0x08;   // a group the list names by its id
inline constexpr std::uint16_t kMask = 0x10;         // the most that any group or named user gets
inline constexpr std::uint16_t kOthers = 0x20;       // everyone else

// The rights of an entry.
inline constexpr std::uint16_t kRead = 4, kWrite = 2, kSearch = 1;

struct Entry {
    std::uint16_t tag;
    std::uint16_t rights;
    std::uint32_t id;
};

// The entries of the attribute `bytes`; nothing when it is not an ACL of the version and layout
// above.
std::optional<std::vector<Entry>> parse(const std::string& bytes);
// The attribute of `entries`.
std::string attribute(const std::vector<Entry>& entries);

// The rights of the first entry with the tag `tag`; nothing when there is none.
std::optional<std::uint16_t> rights_of(const std::vector<Entry>& entries, std::uint16_t tag);
// Limits the rights of every entry with the tag `tag` to `most`.
void limit(std::vector<Entry>& entries, std::uint16_t tag, std::uint16_t most);

// The permission bits that the entries give: the owner's, the group class's (the mask where
// there is one, else the owning group's) and the others'.
mode_t mode_of(const std::vector<Entry>& entries);
// Limits the entries to the permission bits `mode` as the kernel does when it makes a file with
// a folder's default ACL: the owner to the owner bits, the group class to the group bits and
// the others to the others bits.
void limit_to_mode(std::vector<Entry>& entries, mode_t mode);

}  // namespace tillora::acl

namespace tillora::acl {

// Reads the attribute `name` of the file open as `fd` (with O_PATH too) into `bytes`: 0, with
// `bytes` empty when the file has no such attribute or its file system knows none; otherwise the
// error number.
int read_attribute(int fd, const char* name, std::string& bytes);

}  // namespace tillora::acl
