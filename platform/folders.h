#pragma once
// Folders: opened once and named by their descriptor, listed, locked for the length of a run and
// flushed, so that the names their files took survive a power cut.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_descriptor.h"

namespace tillora {

// `name` in the folder `folder`, for messages and for opening: "/data/runs" and "bbch.out" give
// "/data/runs/bbch.out", and so do "/data/runs/" and "bbch.out".
std::string path_in(const std::string& folder, const std::string& name);

// An entry of a folder listing, with the kind the listing gives: DT_REG, DT_DIR, DT_LNK, or
// DT_UNKNOWN where the file system does not say.
struct FolderEntry {
    std::string name;
    unsigned char type;
};

// A folder's entries as the kernel gives them, in its order: each entry's inode, position, kind
// and name. Two listings of the same bytes name the same entries, of the same kinds.
struct FolderListing {
    std::string bytes;
    // The entries, "." and ".." left out.
    std::vector<FolderEntry> entries() const;
};

// The entries of the folder open as `folder` (which stays as it is), "." and ".." left out; a
// Fault "<shown>: cannot list the folder: <cause>" when it cannot be listed.
std::vector<FolderEntry> list_folder(int folder, const std::string& shown);
// The entries of the folder `path` ("" is the current folder); nothing when there is no such
// folder, and the same Fault when one is there but cannot be opened or listed.
std::optional<std::vector<FolderEntry>> list_folder_if_there(const std::string& path);
// The listing of the folder `path` in the same way.
std::optional<FolderListing> read_folder_listing(const std::string& path);

// An open folder. Files inside it are named relative to its descriptor, so renaming or
// replacing the folder's path while a run works does not move the run's files elsewhere.
class Folder {
public:
    // A Fault naming `path` and the cause when it is not there, not a folder or cannot be read.
    explicit Folder(std::string path);

    const std::string& path() const { return path_; }
    int fd() const { return fd_.get(); }
    // The names in the folder, "." and ".." left out; a Fault when it cannot be listed.
    std::vector<std::string> names() const;
    // Takes the folder's lock for as long as the object lives, waiting while a process that may
    // write the folder's files holds it; one that may not (a reader of the folder) is not waited
    // for. When the lock is not free within a second, `on_long_wait` runs once while the wait
    // goes on. A Fault when the lock cannot be taken.
    void lock(const std::function<void()>& on_long_wait);
    // Makes the folder's entries (the names its files took) durable; a Fault naming the folder
    // and the cause when the disk cannot store them. A file system that cannot flush a folder at
    // all is no fault: there is nothing more that the program could do.
    void sync() const;

private:
    std::string path_;
    FileDescriptor fd_;
};

}  // namespace tillora
