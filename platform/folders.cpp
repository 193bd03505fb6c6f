#include "platform/folders.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/file_fault.h"
#include "platform/system_call.h"

namespace tillora {

std::string path_in(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

namespace {

// Opens the folder `path` relative to `at`: its descriptor, or the error number.
CallResult<int> open_folder(int at, const char* path) {
    return system_call(
        [&] { return ::openat(at, path, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC); });
}

// The head of an entry as getdents64 gives it, its name behind it.
struct LinuxEntry {
    std::uint64_t inode;
    std::int64_t next;
    unsigned short size;
    unsigned char type;
};

// The kernel's entries of the folder open as `own`, a descriptor that the listing reads from
// its start to its end; a Fault "<shown>: cannot list the folder: <cause>" when it cannot be
// read. They are read in blocks, without a directory stream: the stream would look at the folder
// and set up a buffer of its own for every listing.
FolderListing listing_of(int own, const std::string& shown) {
    FolderListing listing;
    alignas(LinuxEntry) char block[16 * 1024];
    for (;;) {
        const auto n =
            system_call([&] { return ::syscall(SYS_getdents64, own, block, sizeof block); });
        if (n.failed()) throw file_fault(shown, "cannot list the folder", n.error);
        if (n.value == 0) return listing;
        listing.bytes.append(block, static_cast<std::size_t>(n.value));
    }
}

}  // namespace

std::vector<FolderEntry> FolderListing::entries() const {
    std::vector<FolderEntry> entries;
    for (std::size_t at = 0; at + sizeof(LinuxEntry) <= bytes.size();) {
        LinuxEntry head{};
        std::memcpy(&head, bytes.data() + at, sizeof head);
        if (head.size == 0) break;
        const char* name = bytes.data() + at + offsetof(LinuxEntry, type) + 1;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
            entries.push_back({name, head.type});
        at += head.size;
    }
    return entries;
}

std::vector<FolderEntry> list_folder(int folder, const std::string& shown) {
    // A descriptor of its own: the listing reads from the start, and `folder` stays as it is.
    const auto own = open_folder(folder, ".");
    if (own.failed()) throw file_fault(shown, "cannot list the folder", own.error);
    const FileDescriptor listed(own.value);
    return listing_of(listed.get(), shown).entries();
}

std::optional<FolderListing> read_folder_listing(const std::string& path) {
    const auto opened = open_folder(AT_FDCWD, path.empty() ? "." : path.c_str());
    if (opened.failed()) {
        if (opened.error == ENOENT || opened.error == ENOTDIR) return std::nullopt;
        throw file_fault(path, "cannot list the folder", opened.error);
    }
    const FileDescriptor folder(opened.value);
    return listing_of(folder.get(), path);
}

std::optional<std::vector<FolderEntry>> list_folder_if_there(const std::string& path) {
    std::optional<FolderListing> listing = read_folder_listing(path);
    if (!listing) return std::nullopt;
    return listing->entries();
}

Folder::Folder(std::string path) : path_(std::move(path)) {
    const auto opened = open_folder(AT_FDCWD, path_.empty() ? "." : path_.c_str());
    if (opened.failed()) throw file_fault(path_, "cannot open the folder", opened.error);
    fd_ = FileDescriptor(opened.value);
}

std::vector<std::string> Folder::names() const {
    std::vector<std::string> names;
    for (FolderEntry& e : list_folder(fd_.get(), path_)) names.push_back(std::move(e.name));
    return names;
}

void Folder::sync() const {
    const int error = error_of([&] { return ::fsync(fd_.get()); });
    // Some file systems cannot flush a folder at all and say so; their names are as durable as
    // they can be made.
    if (error == 0 || error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS)
        return;
    throw file_fault(path_, "cannot flush the folder", error);
}

}  // namespace tillora
