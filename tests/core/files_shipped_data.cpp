// Where the shipped data folder is found: beside an installed program's bin/
// folder, else in the source tree of a program run from its build tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/shipped_data.h"
#include "files/source_dir.h"
#include "json_reader.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using moonrig::ShippedDataDirectory;
using moonrig::ShippedDataDirectoryFor;
using moonrig::SourceDirectory;

namespace {

class ShippedDataTest : public moonrig::testing::TempDirTest {
protected:
    ShippedDataTest() : TempDirTest("shipped_data") {}
};

TEST_F(ShippedDataTest, InstalledFolderBesideBinElseTheSourceTree) {
    const fs::path sourceData = SourceDirectory() / "data";
    fs::create_directories(dir_ / "usr/bin");
    fs::create_directories(dir_ / "usr/share/moonrig");
    fs::create_directories(dir_ / "build");
    fs::create_directories(dir_ / "odd/bin");
    fs::create_directories(dir_ / "odd/share");
    std::ofstream(dir_ / "odd/share/moonrig") << "a file, not a folder";

    EXPECT_EQ(ShippedDataDirectoryFor(dir_ / "usr/bin/moonrig"), dir_ / "usr/share/moonrig");
    EXPECT_EQ(ShippedDataDirectoryFor(dir_ / "build/moonrig"), sourceData);
    EXPECT_EQ(ShippedDataDirectoryFor(dir_ / "odd/bin/moonrig"), sourceData);
    EXPECT_EQ(ShippedDataDirectoryFor(fs::path()), sourceData);
    // This test runs from the build tree.
    EXPECT_EQ(ShippedDataDirectory(), sourceData);
    EXPECT_TRUE(fs::exists(ShippedDataDirectory() / "Default.cal"));
}

// A copy of moonrig-cli laid out as installed reads its sky grid from the
// installed folder, not from the tree it was built in.
TEST_F(ShippedDataTest, InstalledCommandLineReadsTheInstalledFolder) {
    if (!std::getenv("MOONRIG_CLI")) GTEST_SKIP() << "MOONRIG_CLI is set when run through CTest";
    const fs::path bin = dir_ / "usr/bin", share = dir_ / "usr/share/moonrig";
    fs::create_directories(bin);
    fs::create_directories(share / "sky");
    fs::copy_file(moonrig::testing::CliPath(), bin / "moonrig-cli");
    const std::string sky = "'" + (bin / "moonrig-cli").string() + "' sky --ra 350.85 --dec 58.81 --json 2>&1";

    auto [missing, missingStatus] = moonrig::testing::RunCommand(sky);
    EXPECT_NE(missingStatus, 0) << missing;
    EXPECT_NE(missing.find(share.string()), std::string::npos) << missing;

    fs::copy(SourceDirectory() / "data/sky", share / "sky", fs::copy_options::recursive);
    auto [found, foundStatus] = moonrig::testing::RunCommand(sky);
    EXPECT_EQ(foundStatus, 0) << found;
}

}  // namespace
