// The shipped Default.rec is the calculator's start-up state, as our writer writes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "receiver/rx_chain.h"
#include "receiver/rx_file.h"
#include "files/source_dir.h"

using namespace moonrig;

TEST(ShippedDefaultRec, EqualsAFreshWrite) {
    const std::filesystem::path shipped = moonrig::SourceDirectory() / "data" / "Default.rec";
    const std::filesystem::path fresh = std::filesystem::temp_directory_path() / "moonrig_default_rec_test.rec";
    RxDataFile writer;
    ASSERT_TRUE(SaveRxFile(writer, fresh, StartupRxCalcState()).ok());
    auto bytes = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(shipped), bytes(fresh)) << "rerun tool_make_default_rec";
    std::filesystem::remove(fresh);

    RxDataFile reader;
    RxCalcState s;
    RxCalcResults r;
    ASSERT_TRUE(ReadRxFile(reader, shipped, s, r).ok());
    EXPECT_EQ(s.LnaNfDb, StartupRxCalcState().LnaNfDb);
}
