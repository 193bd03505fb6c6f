#pragma once
// The file system as the program uses it: inputs that must be plain files and are opened
// without ever blocking, folders opened once and named by their descriptor, and files written
// under a name of their own that take their final name only when they are complete.
#include <sys/types.h>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tillora {

// An open file descriptor, closed with its owner.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    int get() const { return fd_; }
    bool is_open() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
};

// What stands at a path when it is not a plain file: "a FIFO", "a folder", "a socket" ...
std::string kind_of_file(mode_t mode);

// `name` in the folder `folder`, for messages and for opening: "/data/runs" and "bbch.out" give
// "/data/runs/bbch.out", and so do "/data/runs/" and "bbch.out".
std::string path_in(const std::string& folder, const std::string& name);

// Opens `path` (relative to the folder `at`, or to the current one when `at` is AT_FDCWD) for
// reading. The open never waits (a FIFO or a device would make it wait for a writer), and what
// stands there must be a plain file. Faults name `shown`, the path as the user knows it, and
// the cause: "<shown>: cannot open: No such file or directory", "<shown>: cannot read: is a FIFO".
FileDescriptor open_input(int at, const std::string& path, const std::string& shown);

// The bytes of a file. They are read into memory that is not cleared first: a table read again
// for every batch request costs the reading alone.
class FileBytes {
public:
    FileBytes() = default;
    // A copy of bytes that come from elsewhere.
    explicit FileBytes(std::string_view bytes);
    FileBytes(std::unique_ptr<char[]> data, std::size_t size)
        : data_(std::move(data)), size_(size) {}

    std::string_view view() const { return {data_.get(), size_}; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
};

// The whole content of an input opened as open_input opens it. A file of more than `limit`
// bytes is a Fault naming `shown` and its size before any of it is read.
FileBytes read_input(int at, const std::string& path, const std::string& shown, std::size_t limit);
// The same for a file opened already, which must be a plain file.
FileBytes read_opened_input(const FileDescriptor& file, const std::string& shown,
                            std::size_t limit);

// An entry of a folder listing, with the kind the listing gives: DT_REG, DT_DIR, DT_LNK, or
// DT_UNKNOWN where the file system does not say.
struct FolderEntry {
    std::string name;
    unsigned char type;
};

// The entries of the folder open as `folder`, "." and ".." left out: 0, or the error number when
// it cannot be listed. The listing takes the descriptor and closes it.
int list_folder(FileDescriptor folder, std::vector<FolderEntry>& entries);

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
    // Takes the folder's advisory lock for as long as the object lives, waiting while another
    // process holds it. When the lock is not free within a second, `on_long_wait` runs once (on
    // a thread of its own) while the wait goes on.
    void lock(const std::function<void()>& on_long_wait);
    // Makes the folder's entries (the names its files took) durable; a Fault naming the folder
    // and the cause when the file system cannot.
    void sync() const;
    // Notes that a file took a name in the folder, and whether one did since the last sync().
    void note_new_name() const { new_names_ = true; }
    bool has_new_names() const { return new_names_; }

private:
    bool try_lock();
    void wait_for_lock();

    std::string path_;
    FileDescriptor fd_;
    mutable bool new_names_ = false;
};

// Removes what writers that are gone left of their files in a folder: the names that a
// ReplacingFile gives its file on the way to one of the final names `outputs`, and nothing else.
// A writer's file is locked for as long as the writer lives, so a file still being written is
// never taken. Only plain files of the user who runs are removed, whatever their permission
// bits: another user's leftover is that user's to clear, root's run included.
void remove_abandoned_files(int folder, const std::vector<std::string>& outputs);
// The same, among `names`, the names the folder was found to hold.
void remove_abandoned_files(int folder, const std::vector<std::string>& names,
                            const std::vector<std::string>& outputs);

// A file that replaces `name` in a folder: written as a file without a name (or, where the file
// system cannot make one, under a name of its own), it takes `name` by an atomic rename when
// commit() is called, its data written out to the disk first, so that after a crash the name
// holds the old file or the whole new one (the folder's entry is made durable by Folder::sync).
// Until then whatever stood at `name` stays as it was; a file that is never committed, or whose
// data the disk cannot store, leaves nothing. A link at `name` is replaced, never followed.
//
// The new file grants no one access that the file it replaces did not grant. It has the
// permissions of a new file (0666 less the umask, or the folder's default ACL) unless it replaces
// a plain file of the user who runs: it then takes that file's permission bits (never setuid,
// setgid or sticky), its group and its access ACL. Where the group cannot be set (a group the
// user is not in) or the ACL cannot be copied, the new file's group gets no more than the others
// had.
class ReplacingFile {
public:
    // How the file is made: without a name where the file system can, or under a name of its
    // own from the start (as on a file system that cannot make files without a name).
    enum class Making { UnnamedWherePossible, Named };
    // A Fault naming the final path and the cause when the file cannot be made.
    ReplacingFile(int folder, const std::string& folder_path, std::string name,
                  Making making = Making::UnnamedWherePossible);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // The final path, for messages.
    const std::string& path() const { return path_; }
    bool is_open() const { return fd_.is_open(); }
    int fd() const { return fd_.get(); }
    // Writes all the bytes; 0 or the error number of the write that failed, with the number of
    // bytes that went out before it in `done`.
    int write_all(const char* data, std::size_t size, std::size_t& done);
    // Writes the file's data out to the disk, gives the file its final name and closes it; a
    // Fault naming the path and the cause when it cannot (the file is then dropped and the old
    // one stays).
    void commit();
    // Drops the file; the old one stays.
    void discard();
    // Drops the file and throws the Fault "<path>: <what>: <cause of error>", which also says
    // that the file at the final name stays as it was.
    [[noreturn]] void fail(const std::string& what, int error);

private:
    // Moves the file from its own name to the final one: 0, or the error number.
    int take_final_name();
    // Why the file could not take its final name, from the error number of the rename.
    std::string cause_of_failed_rename(int error) const;
    // What a failure leaves at the final name, the end of its message: the previous file, or
    // nothing.
    std::string kept_note() const;

    FileDescriptor folder_;
    std::string path_, name_;
    FileDescriptor fd_;
    std::string temporary_;  // the file's own name while it has one
    bool unnamed_ = false;   // made without a name
};

}  // namespace tillora
