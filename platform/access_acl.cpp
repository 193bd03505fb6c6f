/*
 * Converts between the byte form of a POSIX ACL attribute and its entries, and between entries and
 * permission bits. parse and attribute undo each other for a well-formed attribute. mode_of folds
 * the owner, group class and others rights into bits, and limit_to_mode narrows them to given
 * bits. read_attribute fetches the raw bytes through the descriptor's path.
 */
#include "platform/access_acl.h"

#include <cstddef>

namespace tillora::acl {

namespace {

// The header is the 4-byte version word; each entry is a 2-byte tag, 2-byte rights and 4-byte id.
constexpr std::size_t kHeadBytes = 4, kEntryBytes = 8;

// Builds the value lowest byte first: bytes 0x02 0x00 give 2. The caller keeps at + n within the
// string.
std::uint32_t read_le(const std::string& bytes, std::size_t at, std::size_t n) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < n; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

void append_le(std::string& bytes, std::uint32_t v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::optional<std::vector<Entry>> parse(const std::string& bytes) {
    // A 20-byte attribute holds two entries. One of 21 bytes, one shorter than 4, or one with
    // another version word yields nothing. One of the header alone gives an empty list.
    if (bytes.size() < kHeadBytes || (bytes.size() - kHeadBytes) % kEntryBytes != 0 ||
        read_le(bytes, 0, 4) != kVersion)
        return std::nullopt;
    std::vector<Entry> entries;
    for (std::size_t at = kHeadBytes; at < bytes.size(); at += kEntryBytes)
        entries.push_back({static_cast<std::uint16_t>(read_le(bytes, at, 2)),
                           static_cast<std::uint16_t>(read_le(bytes, at + 2, 2)),
                           read_le(bytes, at + 4, 4)});
    return entries;
}

std::string attribute(const std::vector<Entry>& entries) {
    std::string bytes;
    append_le(bytes, kVersion, 4);
    for (const Entry& e : entries) {
        append_le(bytes, e.tag, 2);
        append_le(bytes, e.rights, 2);
        append_le(bytes, e.id, 4);
    }
    return bytes;
}

std::optional<std::uint16_t> rights_of(const std::vector<Entry>& entries, std::uint16_t tag) {
    for (const Entry& e : entries)
        if (e.tag == tag) return e.rights;
    return std::nullopt;
}

void limit(std::vector<Entry>& entries, std::uint16_t tag, std::uint16_t most) {
    for (Entry& e : entries)
        if (e.tag == tag) e.rights &= most;
}

namespace {

// The tag whose rights are the group class's permission bits.
std::uint16_t group_class_tag(const std::vector<Entry>& entries) {
    return rights_of(entries, kMask) ? kMask : kOwningGroup;
}

}  // namespace

mode_t mode_of(const std::vector<Entry>& entries) {
    // Owner rights 6, mask 4 and others 4 give 6<<6 | 4<<3 | 4 = 0644; a missing tag adds 0.
    return static_cast<mode_t>(rights_of(entries, kOwner).value_or(0) << 6 |
                               rights_of(entries, group_class_tag(entries)).value_or(0) << 3 |
                               rights_of(entries, kOthers).value_or(0));
}

void limit_to_mode(std::vector<Entry>& entries, mode_t mode) {
    const std::uint16_t group_class = group_class_tag(entries);
    limit(entries, kOwner, static_cast<std::uint16_t>((mode >> 6) & 7));
    limit(entries, group_class, static_cast<std::uint16_t>((mode >> 3) & 7));
    limit(entries, kOthers, static_cast<std::uint16_t>(mode & 7));
}

}  // namespace tillora::acl

#include <sys/xattr.h>

#include "platform/file_descriptor.h"
#include "platform/system_call.h"

namespace tillora::acl {

int read_attribute(int fd, const char* name, std::string& bytes) {
    // Through the descriptor's path: a descriptor opened with O_PATH takes no f*xattr call.
    const std::string path = path_of_descriptor(fd);
    // 256 bytes is a first guess; a smaller attribute is cut to the length read.
    bytes.assign(256, '\0');
    for (;;) {
        const auto n =
            system_call([&] { return ::getxattr(path.c_str(), name, bytes.data(), bytes.size()); });
        if (!n.failed()) {
            bytes.resize(static_cast<std::size_t>(n.value));
            return 0;
        }
        // A missing attribute and a file system without attributes both give an empty `bytes`,
        // which the callers in file_access.cpp take as no ACL.
        if (n.error == ENODATA || n.error == EOPNOTSUPP) {
            bytes.clear();
            return 0;
        }
        // Any other error ends the read. ERANGE measures the size and tries again, as often as it
        // recurs.
        if (n.error != ERANGE) return n.error;
        // It grew since it was measured, or it is larger than the first guess.
        const auto size = system_call([&] { return ::getxattr(path.c_str(), name, nullptr, 0); });
        if (size.failed()) return size.error;
        bytes.assign(static_cast<std::size_t>(size.value) + 1, '\0');
    }
}

}  // namespace tillora::acl
