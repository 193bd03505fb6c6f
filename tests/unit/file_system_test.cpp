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
#include <vector>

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

// The outputs whose leftovers the tests clear.
const std::vector<std::string> kOutputs = {"bbch.out", "SWASH_BBCH.out", "BBCH_Porto (O).out",
                                           "BBCH_" + std::string(200, 'x') + " (C).out"};

TEST(AbandonedFiles, OnlyTheLeftoversOfTheOutputsAreClearedAndAFileStillBeingWrittenStays) {
    struct Case {
        std::string name;
        bool cleared;
    };
    const Case cases[] = {
        {".bbch.out.tillora-Ab12Cd", true},
        {".SWASH_BBCH.out.tillora-xyz789", true},
        {".BBCH_Porto (O).out.tillora-000000", true},
        // A long output name is kept to its first 200 characters.
        {"." + kOutputs[3].substr(0, 200) + ".tillora-Zz9Zz9", true},
        // Names of the same shape that no writer of these outputs makes.
        {".thesis.tillora-backup", false},
        {".notes.txt.tillora-v2copy", false},
        {"..tillora-abcdef", false},
        {".bbch.in.tillora-Ab12Cd", false},
        {".BBCH.OUT.tillora-Ab12Cd", false},
        {".bbch.out.tillora-Ab12C", false},
        {".bbch.out.tillora-Ab12Cd7", false},
        {".bbch.out.tillora-Ab_2Cd", false},
        {"bbch.out.tillora-Ab12Cd", false},
        {".bbch.out.tillora-Ab12Cd.bak", false},
        {"." + kOutputs[3] + ".tillora-Zz9Zz9", false},
        {"bbch.out", false},
    };
    TempFolder dir;
    for (const Case& c : cases) write_file(dir / c.name, "some bytes");
    // A folder and a link of a leftover's name are no leftovers.
    fs::create_directory(dir / ".bbch.out.tillora-Folder");
    fs::create_symlink(dir / "bbch.out", dir / ".bbch.out.tillora-Link00");
    // A writer that lives holds its file's lock.
    write_file(dir / ".BBCH_Porto (O).out.tillora-Q1w2E3", "being written");
    const FileDescriptor writer(
        ::open((dir / ".BBCH_Porto (O).out.tillora-Q1w2E3").c_str(), O_RDONLY));
    ASSERT_EQ(::flock(writer.get(), LOCK_EX), 0);

    const Folder folder(dir.path());
    remove_abandoned_files(folder.fd(), kOutputs);
    std::vector<std::string> left = {".BBCH_Porto (O).out.tillora-Q1w2E3",
                                     ".bbch.out.tillora-Folder", ".bbch.out.tillora-Link00"};
    for (const Case& c : cases)
        if (!c.cleared) left.push_back(c.name);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(test::names_in(dir.path()), left);
}

TEST(AbandonedFiles, AWriterKeepsItsNamedFileFromAClearingThatStartsWhileItLives) {
    TempFolder dir;
    const Folder folder(dir.path());
    write_file(dir / "bbch.out", "old answers");
    // Made under its own name from the start, as where unnamed files cannot be made.
    ReplacingFile file(folder.fd(), folder.path(), "bbch.out", ReplacingFile::Making::Named);
    const std::vector<std::string> names = test::names_in(dir.path());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].rfind(".bbch.out.tillora-", 0), 0u) << names[0];

    remove_abandoned_files(folder.fd(), kOutputs);
    EXPECT_EQ(test::names_in(dir.path()), names);
    std::size_t done = 0;
    ASSERT_EQ(file.write_all("new answers", 11, done), 0);
    file.commit();
    EXPECT_EQ(test::read_file_bytes(dir / "bbch.out"), "new answers");
    EXPECT_EQ(test::names_in(dir.path()), std::vector<std::string>{"bbch.out"});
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

// The permission bits a new file gets: 0666 less the umask.
mode_t new_file_mode() {
    const mode_t umask = ::umask(0);
    ::umask(umask);
    return 0666 & ~umask;
}

TEST(ReplacingFiles, KeepThePermissionsOfTheUsersOwnFileAndNoSpecialBits) {
    // Where nothing stood before, or something that is no plain file, the file is new.
    {
        TempFolder dir;
        fs::create_symlink(dir / "elsewhere", dir / "linked.out");
        const Folder folder(dir.path());
        for (const char* n : {"fresh.out", "linked.out"}) {
            ReplacingFile file(folder.fd(), folder.path(), n);
            file.commit();
            struct stat st {};
            ASSERT_EQ(::lstat((dir / n).c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode)) << n;
            EXPECT_EQ(st.st_mode & 07777, new_file_mode()) << n;
        }
    }
    // Someone else's file can be made only by root: those cases come last.
    struct Case {
        const char* what;
        mode_t old_mode;
        bool someone_elses;
        mode_t want;
    };
    const Case cases[] = {
        {"an own narrow file", 0600, false, 0600},
        {"an own file open to the group", 0750, false, 0750},
        {"an own setuid, setgid and sticky file", 06777 | S_ISVTX, false, 0777},
        {"someone else's file", 0640, true, new_file_mode()},
        {"someone else's setuid file", 06777, true, new_file_mode()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        write_file(dir / "bbch.out", "old");
        if (c.someone_elses) {
            if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
            ASSERT_EQ(::chown((dir / "bbch.out").c_str(), 65534, 65534), 0);
        }
        ASSERT_EQ(::chmod((dir / "bbch.out").c_str(), c.old_mode), 0);
        const Folder folder(dir.path());
        ReplacingFile file(folder.fd(), folder.path(), "bbch.out");
        file.commit();
        struct stat st {};
        ASSERT_EQ(::stat((dir / "bbch.out").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.want);
        EXPECT_EQ(st.st_uid, ::geteuid());
    }
}

}  // namespace
}  // namespace tillora
