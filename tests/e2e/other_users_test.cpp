// The built program among other users' files, in a folder open to all with the sticky bit (as
// /tmp is): a run clears only its own user's leftovers, whatever their permission bits, and an
// output it may not replace stays with a message that says why. The tests run as root and start
// the program as root and as the user nobody.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "program_folder.h"
#include "test_support.h"

namespace tillora::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr uid_t kSomeoneElse = 5001;

// A folder open to every user, with the sticky bit, in a program folder that nobody may run.
struct StickyFolder {
    ProgramFolder program;
    TempFolder folder;
    StickyFolder() {
        fs::permissions(program.path(), fs::perms::owner_all | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read |
                                            fs::perms::others_exec);
        fs::permissions(folder.path(), fs::perms::all | fs::perms::sticky_bit);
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
        const StickyFolder sticky;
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
    const StickyFolder sticky;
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

}  // namespace
}  // namespace tillora::test
