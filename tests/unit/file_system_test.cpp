// The file system as the program uses it: inputs must be plain files and never make the program
// wait, a file too large for a data file is refused before it is read, and what writers that are
// gone left behind is cleared while a file still being written stays.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/fault.h"
#include "platform/folders.h"
#include "platform/input_files.h"
#include "platform/leftovers.h"
#include "platform/replacing_file.h"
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
    const OpenedInput f = try_open_input(AT_FDCWD, dir / "big.tab");
    EXPECT_EQ(fault_message([&] { read_opened_input(f, "big.tab", 10); }),
              "big.tab: cannot read: its 11 bytes are more than the 10 that a data file may have");
    // Nothing was read: the whole file is still to come.
    char buf[16];
    EXPECT_EQ(::read(f.file.get(), buf, sizeof buf), 11);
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
    remove_abandoned_files(folder.fd(), folder.names(), kOutputs);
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

    remove_abandoned_files(folder.fd(), folder.names(), kOutputs);
    EXPECT_EQ(test::names_in(dir.path()), names);
    file.write_all("new answers", 11);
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
        file.write_all("new page", 8);
    }
    EXPECT_EQ(test::read_file_bytes(dir / "Version.htm"), "old");
    ReplacingFile file(folder.fd(), folder.path(), "Version.htm");
    file.write_all("new page", 8);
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
    // Someone else's file can be made only by root, who keeps its owner: those cases come last.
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
        {"someone else's file", 0640, true, 0640},
        {"someone else's setuid file", 06777, true, 0777},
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
        EXPECT_EQ(st.st_uid, c.someone_elses ? 65534 : ::geteuid());
        EXPECT_EQ(st.st_gid, c.someone_elses ? 65534 : ::getegid());
    }
}

// An access or default ACL as the kernel keeps it in a file's extended attribute: a version
// word, then one entry per tag and id, in the order of their tags and ids.
std::string acl_attribute(const std::vector<std::array<std::uint32_t, 3>>& entries) {
    std::string bytes(4, '\0');
    const std::uint32_t version = 2;
    std::memcpy(bytes.data(), &version, 4);
    for (const auto& [tag, rights, id] : entries) {
        const std::uint16_t t = static_cast<std::uint16_t>(tag),
                            r = static_cast<std::uint16_t>(rights);
        char entry[8];
        std::memcpy(entry, &t, 2);
        std::memcpy(entry + 2, &r, 2);
        std::memcpy(entry + 4, &id, 4);
        bytes.append(entry, 8);
    }
    return bytes;
}
constexpr std::uint32_t kOwner = 0x01, kUser = 0x02, kOwningGroup = 0x04, kMask = 0x10,
                        kOthers = 0x20, kNoId = 0xFFFFFFFF;
constexpr char kAccessAcl[] = "system.posix_acl_access";

// The attribute `name` of the file at `path`; "" when it has none.
std::string attribute(const std::string& path, const char* name) {
    std::string value(1024, '\0');
    const ssize_t n = ::getxattr(path.c_str(), name, value.data(), value.size());
    return n < 0 ? "" : value.substr(0, static_cast<std::size_t>(n));
}

// Runs `fn` in a child process as the user `uid` with the primary group `gid` and the further
// groups `groups`: its exit status, 0 when `fn` returned true.
int as_user(uid_t uid, gid_t gid, const std::vector<gid_t>& groups,
            const std::function<bool()>& fn) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 ||
            ::setuid(uid) != 0)
            ::_exit(2);
        ::umask(022);
        bool ok = false;
        try {
            ok = fn();
        } catch (...) {
        }
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ReplacingFiles, TakeTheGroupAndTheAclOfTheUsersOwnFileOrGiveTheGroupNoMoreThanOthers) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make files of other users and groups";
    // The user 5001, whose own group is 5001, is in the project group 5000 and not in 5002.
    constexpr uid_t kUserId = 5001;
    constexpr gid_t kOwnGroup = 5001, kProject = 5000, kForeign = 5002;
    // user::rw- user:5003:rw- group::--- mask::rw- other::---, which shows as mode 0660.
    const std::string shared = acl_attribute({{kOwner, 6, kNoId},
                                              {kUser, 6, 5003},
                                              {kOwningGroup, 0, kNoId},
                                              {kMask, 6, kNoId},
                                              {kOthers, 0, kNoId}});
    // user::rw- group::r-- other::r--, with 5003 given read and write by the folder's default.
    const std::string folder_default = acl_attribute({{kOwner, 7, kNoId},
                                                      {kUser, 6, 5003},
                                                      {kOwningGroup, 5, kNoId},
                                                      {kMask, 7, kNoId},
                                                      {kOthers, 5, kNoId}});
    struct Case {
        std::string what;
        gid_t old_group;
        mode_t old_mode;
        std::string old_acl, folder_acl;
        gid_t want_group;
        mode_t want_mode;
        std::string want_acl;
    };
    const Case cases[] = {
        {"a file of the project group", kProject, 0640, "", "", kProject, 0640, ""},
        {"a file of a group the user is not in", kForeign, 0640, "", "", kOwnGroup, 0600, ""},
        {"the same, open to others for reading", kForeign, 0664, "", "", kOwnGroup, 0644, ""},
        {"a file with an ACL", kProject, 0660, shared, "", kProject, 0660, shared},
        // The mask too: a file system that checks the permission bits takes the group's from it.
        {"a file with an ACL, of a group the user is not in", kForeign, 0664,
         acl_attribute({{kOwner, 6, kNoId},
                        {kUser, 6, 5003},
                        {kOwningGroup, 6, kNoId},
                        {kMask, 6, kNoId},
                        {kOthers, 4, kNoId}}),
         "", kOwnGroup, 0644,
         acl_attribute({{kOwner, 6, kNoId},
                        {kUser, 6, 5003},
                        {kOwningGroup, 4, kNoId},
                        {kMask, 4, kNoId},
                        {kOthers, 4, kNoId}})},
        {"a file without an ACL in a folder with a default ACL", kProject, 0640, "", folder_default,
         kProject, 0640, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
        const std::string old = dir / "bbch.out";
        write_file(old, "old");
        ASSERT_EQ(::chown(old.c_str(), kUserId, c.old_group), 0);
        ASSERT_EQ(::chmod(old.c_str(), c.old_mode), 0);
        for (const auto& [path, name, value] :
             {std::tuple{old, kAccessAcl, c.old_acl},
              std::tuple{dir.path(), "system.posix_acl_default", c.folder_acl}}) {
            if (value.empty()) continue;
            if (::setxattr(path.c_str(), name, value.data(), value.size(), 0) != 0 &&
                errno == EOPNOTSUPP)
                GTEST_SKIP() << "the file system of " << dir.path() << " has no ACLs";
            ASSERT_EQ(attribute(path, name), value) << path;
        }
        EXPECT_EQ(as_user(
                      kUserId, kOwnGroup, {kProject},
                      [&] {
            const Folder folder(dir.path());
            ReplacingFile file(folder.fd(), folder.path(), "bbch.out");
            file.write_all("new", 3);
            file.commit();
            return true;
                      }),
                  0);
        struct stat st {};
        ASSERT_EQ(::stat(old.c_str(), &st), 0);
        EXPECT_EQ(test::read_file_bytes(old), "new");
        EXPECT_EQ(st.st_uid, kUserId);
        EXPECT_EQ(st.st_gid, c.want_group);
        EXPECT_EQ(st.st_mode & 07777, c.want_mode);
        EXPECT_EQ(attribute(old, kAccessAcl), c.want_acl);
    }
}

TEST(AbandonedFiles, ALivingWritersFileWhoseBitsDenyItsOwnerReadingStaysAsItIs) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can start a process as another user";
    // A writer's file whose bits deny reading (as its owner may set them): a clearing meanwhile
    // must open it to see its lock, and then give the bits back.
    TempFolder dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    write_file(dir / "bbch.out", "old answers");
    ASSERT_EQ(::chown((dir / "bbch.out").c_str(), 5001, 5001), 0);
    ASSERT_EQ(::chmod((dir / "bbch.out").c_str(), 0), 0);
    EXPECT_EQ(as_user(
                  5001, 5001, {},
                  [&] {
        const Folder folder(dir.path());
        ReplacingFile file(folder.fd(), folder.path(), "bbch.out", ReplacingFile::Making::Named);
        const std::vector<std::string> names = test::names_in(dir.path());
        if (names.size() != 2 || ::chmod((dir / names[0]).c_str(), 0) != 0) return false;
        remove_abandoned_files(folder.fd(), folder.names(), kOutputs);
        struct stat st {};
        const bool kept = test::names_in(dir.path()) == names &&
                          ::stat((dir / names[0]).c_str(), &st) == 0 && (st.st_mode & 07777) == 0;
        if (!kept) return false;
        file.write_all("new answers", 11);
        file.commit();
        return true;
                  }),
              0);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "bbch.out").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0u);
    EXPECT_EQ(test::read_file_bytes(dir / "bbch.out"), "new answers");
    EXPECT_EQ(test::names_in(dir.path()), std::vector<std::string>{"bbch.out"});
}

}  // namespace
}  // namespace tillora
