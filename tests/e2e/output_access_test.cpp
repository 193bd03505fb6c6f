// Who may reach the built program's outputs: a file on its way to an output's name is the
// running user's alone from the moment it is made, whatever the umask; where its access cannot
// be set, it never ends wider than the file it replaces; and where the group of the old file
// cannot be kept, the new file's group, in its permission bits and its ACL alike, gets no more
// than the others had. The tests run as root and try the files as the user nobody.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "program_folder.h"
#include "test_support.h"

namespace tillora::test {
namespace {

namespace fs = std::filesystem;

struct stat status_of(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

mode_t mode_of(const std::string& path) { return status_of(path).st_mode & 07777; }

const std::string kOldAnswers = "the answers of the run before\r\n";

// A run folder with a batch input, open to every user, so that only a file's own bits keep
// anyone out.
struct BatchFolder {
    TempFolder folder;
    BatchFolder() {
        fs::copy_file(fixture("runs_batch") + "/bbch.in", folder / "bbch.in");
        fs::permissions(folder.path(), fs::perms::all);
    }
    std::string operator/(const std::string& name) const { return folder / name; }
    const std::string& path() const { return folder.path(); }
};

TEST(OutputAccess, AFileOnItsWayToItsNameIsTheUsersAloneFromItsMakingOnWhateverTheUmask) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can try a file as another user";
    ProgramFolder p;
    // The file system makes no unnamed files: the file has a name while it is written.
    const std::pair<const char*, const char*> points[] = {
        {"just after it is made", "create:1:after"},
        {"when its first bytes are written", "write:1:before"}};
    for (const auto& [what, point] : points) {
        SCOPED_TRACE(std::string("the run stopped ") + what);
        BatchFolder run;
        write_file(run / "bbch.out", kOldAnswers);
        ASSERT_EQ(::chmod((run / "bbch.out").c_str(), 0600), 0);
        RunOptions options =
            with_failing_calls({"TILLORA_FAIL=tmpfile", std::string("TILLORA_STOP_AT=") + point});
        options.umask = 0;
        auto started = p.start({"/B", run.path()}, options);
        ASSERT_TRUE(started.wait_until_stopped()) << "the run ended before it got there";

        std::vector<std::string> own;
        for (const std::string& n : names_in(run.path()))
            if (n != "bbch.in" && n != "bbch.out") own.push_back(n);
        ASSERT_EQ(own.size(), 1u) << "names besides bbch.in and bbch.out";
        const std::string file = run / own[0];
        EXPECT_TRUE(is_leftover(own[0], {"bbch.out"})) << own[0];
        EXPECT_EQ(mode_of(file) & 077, 0u) << "permission bits " << std::oct << mode_of(file);
        for (const int how : {O_RDONLY, O_WRONLY}) {
            const int error = as_user(kNobody, [&] {
                const int fd = ::open(file.c_str(), how | O_NOFOLLOW | O_NONBLOCK);
                return fd >= 0 ? 0 : errno;
            });
            EXPECT_EQ(error, EACCES) << (how == O_RDONLY ? "nobody reading: " : "nobody writing: ")
                                     << std::strerror(error);
        }

        started.resume();
        const auto r = started.wait();
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(read_file_bytes(run / "bbch.out"), expected_output("runs_batch", "bbch.out"));
        EXPECT_EQ(mode_of(run / "bbch.out"), 0600u);
        EXPECT_EQ(names_in(run.path()), (std::vector<std::string>{"bbch.in", "bbch.out"}));
    }
}

TEST(OutputAccess, AnAccessThatCannotBeSetNeverLeavesTheOutputWiderThanTheFileBefore) {
    // Every change of a file's permission bits fails, as on a file system that refuses them.
    ProgramFolder p;
    struct Case {
        std::string what;
        std::optional<mode_t> before;  // the bits of the file the run replaces, if there is one
        bool exact;                    // the new file must have the same bits
        bool kept;                     // the run must keep the file before, with a fault
    };
    const Case cases[] = {
        {"a private file", 0600, true, false},
        {"a file its group may read", 0640, false, false},
        {"a file its owner may only read", 0400, false, true},
        {"no file before", std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BatchFolder run;
        if (c.before) {
            write_file(run / "bbch.out", kOldAnswers);
            ASSERT_EQ(::chmod((run / "bbch.out").c_str(), *c.before), 0);
        }
        RunOptions options = with_failing_calls({"TILLORA_FAIL=fchmod"});
        options.umask = 022;
        const auto r = p.run({"/B", run.path()}, options);
        EXPECT_EQ(names_in(run.path()), (std::vector<std::string>{"bbch.in", "bbch.out"}));
        if (c.kept) {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "tillora: " + run / "bbch.out" +
                                 ": cannot set the file's access: Operation not permitted; the "
                                 "previous file is kept\n");
            EXPECT_EQ(read_file_bytes(run / "bbch.out"), kOldAnswers);
            EXPECT_EQ(mode_of(run / "bbch.out"), *c.before);
            continue;
        }
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(read_file_bytes(run / "bbch.out"), expected_output("runs_batch", "bbch.out"));
        // Without a file before: no more than a new file gets under the umask.
        const mode_t most = c.before.value_or(0644), now = mode_of(run / "bbch.out");
        if (c.exact) {
            EXPECT_EQ(now, most) << std::oct << now;
        } else {
            EXPECT_EQ(now & ~most & 0777, 0u) << std::oct << now << " is wider than " << most;
        }
    }
}

// An entry of a POSIX access ACL as the kernel stores it in the attribute
// system.posix_acl_access: after a 4-byte version (2), entries of a 2-byte tag, 2-byte rights
// (4 read, 2 write, 1 execute) and a 4-byte id, little-endian.
struct AclEntry {
    std::uint16_t tag, rights;
    std::uint32_t id;
};
constexpr std::uint16_t kOwner = 0x01, kUser = 0x02, kOwningGroup = 0x04, kMask = 0x10,
                        kOthers = 0x20;
constexpr std::uint32_t kNoId = 0xffffffff;
constexpr char kAccessAcl[] = "system.posix_acl_access";

std::string acl_attribute(const std::vector<AclEntry>& entries) {
    std::string bytes;
    auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    put(2, 4);
    for (const AclEntry& e : entries) {
        put(e.tag, 2);
        put(e.rights, 2);
        put(e.id, 4);
    }
    return bytes;
}

// The entries of the access ACL of `path`; none when it has no ACL.
std::vector<AclEntry> access_acl(const std::string& path) {
    std::string bytes(1024, '\0');
    const ssize_t n = ::lgetxattr(path.c_str(), kAccessAcl, bytes.data(), bytes.size());
    if (n < 0) {
        EXPECT_EQ(errno, ENODATA) << path << ": " << std::strerror(errno);
        return {};
    }
    auto get = [&](std::size_t at, int size) {
        std::uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
        return value;
    };
    std::vector<AclEntry> entries;
    for (std::size_t at = 4; at + 8 <= static_cast<std::size_t>(n); at += 8)
        entries.push_back({static_cast<std::uint16_t>(get(at, 2)),
                           static_cast<std::uint16_t>(get(at + 2, 2)), get(at + 4, 4)});
    return entries;
}

TEST(OutputAccess, AGroupThatCannotBeKeptGetsNoMoreThanTheOthersInTheBitsAndTheAcl) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can start the program as another user";
    ProgramFolder p;
    fs::permissions(p.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    BatchFolder run;
    // Nobody's own answers, of a group he is not in (root's), which with the ACL's mask may
    // read and write them, as may user 5001.
    write_file(run / "bbch.out", kOldAnswers);
    ASSERT_EQ(::chown((run / "bbch.out").c_str(), kNobody, 0), 0);
    const std::string acl = acl_attribute({{kOwner, 6, kNoId},
                                           {kUser, 6, 5001},
                                           {kOwningGroup, 6, kNoId},
                                           {kMask, 6, kNoId},
                                           {kOthers, 0, kNoId}});
    if (::setxattr((run / "bbch.out").c_str(), kAccessAcl, acl.data(), acl.size(), 0) != 0) {
        if (errno == EOPNOTSUPP)
            GTEST_SKIP() << "the file system of " << run.path() << " has no ACLs";
        FAIL() << "cannot set the ACL: " << std::strerror(errno);
    }
    ASSERT_EQ(mode_of(run / "bbch.out"), 0660u);

    RunOptions options;
    options.as_nobody = true;
    const auto r = p.run({"/B", run.path()}, options);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file_bytes(run / "bbch.out"), expected_output("runs_batch", "bbch.out"));
    const struct stat now = status_of(run / "bbch.out");
    EXPECT_EQ(now.st_uid, kNobody);
    EXPECT_EQ(now.st_gid, kNobody);
    // The group bits show the ACL's mask where it has one.
    EXPECT_EQ(now.st_mode & 070, 0u) << "permission bits " << std::oct << (now.st_mode & 07777);
    for (const AclEntry& e : access_acl(run / "bbch.out")) {
        if (e.tag != kOwningGroup && e.tag != kMask) continue;
        EXPECT_EQ(e.rights, 0u) << (e.tag == kMask ? "the mask" : "the owning group");
    }
}

}  // namespace
}  // namespace tillora::test
