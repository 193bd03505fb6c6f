#include "platform/folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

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

}  // namespace

std::vector<FolderEntry> list_folder(int folder, const std::string& shown) {
    // A descriptor of its own: the listing reads from the start, and `folder` stays as it is.
    const auto own = open_folder(folder, ".");
    if (own.failed()) throw file_fault(shown, "cannot list the folder", own.error);
    DIR* d = ::fdopendir(own.value);
    if (!d) {
        const int error = errno;
        (void)::close(own.value);  // the listing's fault is what there is to say
        throw file_fault(shown, "cannot list the folder", error);
    }
    std::vector<FolderEntry> entries;
    for (;;) {
        // readdir gives no -1: its end and its failure are told apart by errno.
        errno = 0;
        const dirent* e = ::readdir(d);
        if (!e) break;
        std::string n = e->d_name;
        if (n != "." && n != "..") entries.push_back({std::move(n), e->d_type});
    }
    const int error = errno;
    ::closedir(d);
    if (error != 0) throw file_fault(shown, "cannot list the folder", error);
    return entries;
}

std::optional<std::vector<FolderEntry>> list_folder_if_there(const std::string& path) {
    const auto opened = open_folder(AT_FDCWD, path.empty() ? "." : path.c_str());
    if (opened.failed()) {
        if (opened.error == ENOENT || opened.error == ENOTDIR) return std::nullopt;
        throw file_fault(path, "cannot list the folder", opened.error);
    }
    const FileDescriptor folder(opened.value);
    return list_folder(folder.get(), path);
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
