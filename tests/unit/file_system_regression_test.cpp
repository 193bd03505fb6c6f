// Faults of the file system that once went unnoticed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "tables/file_names.h"
#include "tables/loaders.h"

namespace tillora {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using test::write_file;

// A stage-date table behind a link that points nowhere or at itself was left out of the listing,
// so a run quietly lost a location or scenario. It is listed now and its loader fails; a folder
// is still no table.
TEST(FileSystemRegression, ATableThatCannotBeLookedAtIsListedAndItsLoadFails) {
    TempFolder dir;
    write_file(dir / "BBCH_SW_D1.tab", "x");
    fs::create_symlink("nowhere/BBCH_SW_D2.tab", dir / "BBCH_SW_D2.tab");
    fs::create_symlink("bbch_sw_D3.TAB", dir / "bbch_sw_D3.TAB");
    fs::create_directory(dir / "BBCH_SW_D4.tab");
    // Listed twice: the second listing looks at the links again.
    FileListings listings;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(listings.files_nocase(dir.path(), "BBCH_SW_", ".tab"),
                  (std::vector<std::string>{"BBCH_SW_D1.tab", "BBCH_SW_D2.tab", "bbch_sw_D3.TAB"}));

    ProcessValues pv;
    pv.Programmpfad = dir.path();
    pv.Kompartiment_Kennung = {"_GW_", "_SW_"};
    pv.Kompartiment_Index = 1;
    auto t = std::make_unique<ScenarioTables>();
    TableCache cache;
    EXPECT_EQ(test::fault_message([&] { load_stage_date_table(pv, *t, cache, "D2", 0); }),
              dir / "BBCH_SW_D2.tab" + ": cannot open: No such file or directory");
    EXPECT_EQ(test::fault_message([&] { load_stage_date_table(pv, *t, cache, "D3", 1); }),
              dir / "bbch_sw_D3.TAB" + ": cannot open: Too many levels of symbolic links");
}

}  // namespace
}  // namespace tillora
