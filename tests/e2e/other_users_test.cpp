// The built program among other users' files, in a folder open to all with the sticky bit (as
// /tmp is) and in a user's own folder: a run clears only its own user's leftovers, whatever their
// permission bits, and leaves a file that such a name links to as it was; an output it may not
// replace stays with a message that says why; and root replacing a user's output leaves it the
// user's. The tests run as root and start the program as root and as the user nobody.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "program_folder.h"
#include "test_support.h"

namespace tillora::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kSomeoneElse = 5001;

// A run folder of `owner` with the permission bits `mode`, by default one open to every user with
// the sticky bit, in a program folder that nobody may run.
struct RunFolder {
    ProgramFolder program;
    TempFolder folder;
    explicit RunFolder(uid_t owner = 0, mode_t mode = 01777) {
        fs::permissions(program.path(), fs::perms::owner_all | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read |
                                            fs::perms::others_exec);
        EXPECT_EQ(::chown(folder.path().c_str(), owner, owner), 0);
        EXPECT_EQ(::chmod(folder.path().c_str(), mode), 0);
    }
    // Writes `name` in the folder, owned by `owner` and with the permission bits `mode`.
    void make(const std::string& name, const std::string& bytes, uid_t owner, mode_t mode) const {
        write_file(folder / name, bytes);
        ASSERT_EQ(::chown((folder / name).c_str(), owner, owner), 0);
        ASSERT_EQ(::chmod((folder / name).c_str(), mode), 0);
    }
    ProgramFolder::Result run(const std::string& run_switch, bool as_nobody) const {
        RunOptions options;
        options.as_nobody = as_nobody;
        return program.run({run_switch, folder.path()}, options);
    }
};

TEST(OtherUsersFiles, ARunClearsOnlyItsOwnUsersLeftoversWhateverTheirPermissionBits) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make files of other users";
    struct Leftover {
        std::string name;
        uid_t owner;
        mode_t mode;
    };
    const Leftover leftovers[] = {
        {".bbch.out.tillora-Other1", kSomeoneElse, 0600},
        {".SWASH_BBCH.out.tillora-Other2", kSomeoneElse, 0000},
        {".bbch.out.tillora-Root01", 0, 0600},
        {".SWASH_BBCH.out.tillora-Root02", 0, 0000},
        {".bbch.out.tillora-Nbody1", kNobody, 0000},
        {".SWASH_BBCH.out.tillora-Nbody2", kNobody, 0200},
        {".BBCH_Hamburg (H).out.tillora-Nbody3", kNobody, 0400},
        {".BBCH_Jokioinen (J).out.tillora-Nbody4", kNobody, 0100},
    };
    // Root's run first, then nobody's: each clears its own and leaves the rest.
    for (const bool as_nobody : {false, true}) {
        SCOPED_TRACE(as_nobody ? "run as nobody" : "run as root");
        const RunFolder sticky;
        for (const Leftover& l : leftovers)
            sticky.make(l.name, "the lines of a run that was killed\r\n", l.owner, l.mode);
        const auto r = sticky.run("/S", as_nobody);
        EXPECT_EQ(r.status, 0) << r.err;
        const uid_t me = as_nobody ? kNobody : 0;
        std::vector<std::string> left = {"SWASH_BBCH.out"};
        for (const Leftover& l : leftovers)
            if (l.owner != me) left.push_back(l.name);
        std::sort(left.begin(), left.end());
        EXPECT_EQ(names_in(sticky.folder.path()), left);
        // What stays is as it was, its bits included.
        for (const Leftover& l : leftovers) {
            if (l.owner == me) continue;
            struct stat st {};
            ASSERT_EQ(::lstat((sticky.folder / l.name).c_str(), &st), 0) << l.name;
            EXPECT_EQ(st.st_mode & 07777, l.mode) << l.name;
            EXPECT_EQ(st.st_uid, l.owner) << l.name;
        }
    }
}

TEST(OtherUsersFiles, AnOutputThatBelongsToAnotherUserInAStickyFolderStaysAndTheRunSaysWhy) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can start the program as another user";
    const RunFolder sticky;
    sticky.make("bbch.in", read_file_bytes(fixture("runs_batch") + "/bbch.in"), 0, 0644);
    sticky.make("bbch.out", "root's answers\r\n", 0, 0644);
    const auto r = sticky.run("/B", true);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tillora: " + sticky.folder / "bbch.out" +
                         ": cannot give the file its name: the file there belongs to another "
                         "user (uid 0), and this folder lets only a file's owner replace it; the "
                         "previous file is kept\n");
    EXPECT_EQ(read_file_bytes(sticky.folder / "bbch.out"), "root's answers\r\n");
    EXPECT_EQ(names_in(sticky.folder.path()), (std::vector<std::string>{"bbch.in", "bbch.out"}));
}

TEST(OtherUsersFiles, ALeftoverNameLinkedToAUsersFileGoesAndTheFileStaysAsItWas) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can start the program as another user";
    // A name a killed run might have left is a second name of the user's own file, which even
    // its owner may only write.
    for (const bool as_nobody : {false, true}) {
        SCOPED_TRACE(as_nobody ? "run as nobody" : "run as root");
        const RunFolder sticky;
        const uid_t me = as_nobody ? kNobody : 0;
        sticky.make("keep.txt", "keep\r\n", me, 0200);
        ASSERT_EQ(::link((sticky.folder / "keep.txt").c_str(),
                         (sticky.folder / ".bbch.out.tillora-abcdef").c_str()),
                  0);
        const auto r = sticky.run("/S", as_nobody);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(names_in(sticky.folder.path()),
                  (std::vector<std::string>{"SWASH_BBCH.out", "keep.txt"}));
        struct stat st {};
        ASSERT_EQ(::lstat((sticky.folder / "keep.txt").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0200u) << std::oct << (st.st_mode & 07777);
        EXPECT_EQ(st.st_nlink, 1u);
        EXPECT_EQ(st.st_uid, me);
        EXPECT_EQ(read_file_bytes(sticky.folder / "keep.txt"), "keep\r\n");
    }
}

TEST(OtherUsersFiles, RootReplacingAUsersPrivateOutputLeavesItTheUsersAsItWas) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make files of other users";
    struct Case {
        std::string what;
        uid_t folder_owner;
        mode_t folder_mode;
    };
    const Case cases[] = {{"in the user's own folder", kNobody, 0755},
                          {"in a folder open to all with the sticky bit", 0, 01777}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunFolder folder(c.folder_owner, c.folder_mode);
        folder.make("bbch.in", read_file_bytes(fixture("runs_batch") + "/bbch.in"), 0, 0644);
        folder.make("bbch.out", "nobody's answers\r\n", kNobody, 0600);
        const auto r = folder.run("/B", false);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(read_file_bytes(folder.folder / "bbch.out"),
                  expected_output("runs_batch", "bbch.out"));
        struct stat st {};
        ASSERT_EQ(::lstat((folder.folder / "bbch.out").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kNobody);
        EXPECT_EQ(st.st_gid, kNobody);
        EXPECT_EQ(st.st_mode & 07777, 0600u) << std::oct << (st.st_mode & 07777);
        // The user can still replace his file and remove it.
        const auto again = folder.run("/B", true);
        EXPECT_EQ(again.status, 0) << again.err;
        const std::string out = folder.folder / "bbch.out";
        EXPECT_EQ(as_user(kNobody, [&] { return ::unlink(out.c_str()) == 0 ? 0 : errno; }), 0)
            << "nobody cannot remove his bbch.out";
    }
}

}  // namespace
}  // namespace tillora::test
