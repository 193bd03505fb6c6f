// The file system as the program uses it: inputs must be plain files and never make the program
// wait, a file too large for a data file is refused before it is read, and what writers that are
// gone left behind is cleared while a file still being written stays.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/fault.h"
#include "platform/file_system.h"
#include "support/test_support.h"

namespace tillora {
namespace {

namespace fs = std::filesystem;
using test::fault_message;
using test::TempFolder;
using test::write_file;

TEST(Inputs, MustBePlainFilesAndOpenWithoutWaiting) {
    TempFolder dir;
    write_file(dir / "plain.tab", "x\r\n");
    ASSERT_EQ(::mkfifo((dir / "fifo.tab").c_str(), 0644), 0);
    fs::create_directory(dir / "folder.tab");
    fs::create_symlink("/dev/null", dir / "device.tab");
    fs::create_symlink("nowhere.tab", dir / "dangling.tab");
    test::make_socket(dir / "socket.tab");
    const std::pair<const char*, const char*> cases[] = {
        {"fifo.tab", "cannot read: is a FIFO"},
        {"folder.tab", "cannot read: is a directory"},
        {"device.tab", "cannot read: is a character device"},
        {"socket.tab", "cannot read: is a socket"},
        {"dangling.tab", "cannot open: No such file or directory"},
        {"missing.tab", "cannot open: No such file or directory"},
    };
    for (const auto& [name, cause] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fault_message([&] { open_input(AT_FDCWD, dir / name, name); }),
                  std::string(name) + ": " + cause);
    }
    const Folder folder(dir.path());
    EXPECT_EQ(read_input(folder.fd(), "plain.tab", "plain.tab", 3).view(), "x\r\n");
    for (const auto& [name, cause] : cases)
        EXPECT_EQ(fault_message([&, name = name] { read_input(AT_FDCWD, dir / name, name, 3); }),
                  std::string(name) + ": " + cause);
}

TEST(Inputs, AFileLargerThanTheLimitIsRefusedBeforeItIsRead) {
    TempFolder dir;
    write_file(dir / "big.tab", std::string(11, 'x'));
    const FileDescriptor f = open_input(AT_FDCWD, dir / "big.tab", "big.tab");
    EXPECT_EQ(fault_message([&] { read_opened_input(f, "big.tab", 10); }),
              "big.tab: cannot read: its 11 bytes are more than the 10 that a data file may have");
    // Nothing was read: the whole file is still to come.
    char buf[16];
    EXPECT_EQ(::read(f.get(), buf, sizeof buf), 11);
}

TEST(AbandonedFiles, AreClearedWhileAFileStillBeingWrittenStays) {
    TempFolder dir;
    const Folder folder(dir.path());
    write_file(dir / ".bbch.out.tillora-Ab12Cd", "left by a killed run");
    write_file(dir / ".SWASH_BBCH.out.tillora-xyz789", "left too");
    write_file(dir / ".notes.tillora-keep", "the user's own: not six letters behind the mark");
    write_file(dir / "bbch.out", "the answers");
    // A writer that lives holds its file's lock.
    write_file(dir / ".BBCH_Porto (O).out.tillora-Q1w2E3", "being written");
    const FileDescriptor writer(
        ::open((dir / ".BBCH_Porto (O).out.tillora-Q1w2E3").c_str(), O_RDONLY));
    ASSERT_EQ(::flock(writer.get(), LOCK_EX), 0);

    remove_abandoned_files(folder.fd());
    EXPECT_EQ(test::names_in(dir.path()),
              (std::vector<std::string>{".BBCH_Porto (O).out.tillora-Q1w2E3", ".notes.tillora-keep",
                                        "bbch.out"}));
}

TEST(ReplacingFiles, ANewFileIsDroppedUnlessCommitted) {
    TempFolder dir;
    const Folder folder(dir.path());
    write_file(dir / "Version.htm", "old");
    {
        ReplacingFile file(folder.fd(), folder.path(), "Version.htm");
        std::size_t done = 0;
        EXPECT_EQ(file.write_all("new page", 8, done), 0);
        EXPECT_EQ(done, 8u);
    }
    EXPECT_EQ(test::read_file_bytes(dir / "Version.htm"), "old");
    ReplacingFile file(folder.fd(), folder.path(), "Version.htm");
    std::size_t done = 0;
    EXPECT_EQ(file.write_all("new page", 8, done), 0);
    file.commit();
    EXPECT_EQ(test::read_file_bytes(dir / "Version.htm"), "new page");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace tillora
