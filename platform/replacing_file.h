#pragma once
// A file that replaces another whole: written as a file without a name (or, where the file
// system cannot make one, under a name of its own that no one but its owner can open), it takes
// its final name by an atomic rename when it is committed, its data written out to the disk
// first, so that after a crash the name holds the old file or the whole new one (the folder's
// entry is made durable by Folder::sync). Until then whatever stood at the name stays as it was;
// a file that is never committed, or whose data the disk cannot store, leaves nothing. A link at
// the name is replaced, never followed. The file gets its access (see give_access) just before it
// takes its name.
#include <cstddef>
#include <string>

#include "platform/file_descriptor.h"

namespace tillora {

class ReplacingFile {
public:
    // How the file is made: without a name where the file system can, or under a name of its
    // own from the start (as on a file system that cannot make files without a name).
    enum class Making { UnnamedWherePossible, Named };
    // A Fault naming the final path, the cause and what stays under the name when the file
    // cannot be made.
    ReplacingFile(int folder, const std::string& folder_path, std::string name,
                  Making making = Making::UnnamedWherePossible);
    // A file that was not committed is dropped.
    ~ReplacingFile() { discard(); }
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // The final path, for messages.
    const std::string& path() const { return path_; }
    bool is_open() const { return fd_.is_open(); }
    // Writes all the bytes; when that fails the file is dropped and a Fault says why and that
    // the file at the final name stays as it was.
    void write_all(const char* data, std::size_t size);
    // Gives the file its access, writes its data out to the disk, gives it its final name and
    // closes it; a Fault naming the path and the cause when it cannot (the file is then dropped
    // and the old one stays).
    void commit();
    // Drops the file; the old one stays.
    void discard();

private:
    // Drops the file and throws the Fault "<path>: <what>: <cause of error>", which also says
    // what stays at the final name.
    [[noreturn]] void fail(const std::string& what, int error);
    // Gives the file made without a name a name of its own, on its way to the final one.
    void name_unnamed_file();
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
