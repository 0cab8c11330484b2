// LDF files in the conformance suite of the network file formats: the row of
// the format table, the missing file, the read-write-read check and the
// workspace round trip.
#include "support/NetFileConformance.h"

#include "LdfEverySection.h"
#include "LdfModelCompare.h"
#include "LdfModelText.h"
#include "LdfTestUtil.h"
#include "ldf/LdfFileFormat.h"
#include "ldf/NetConfigLdfFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LdfConformance {
    using File = NetConfigLdfFile;
    static constexpr NetLoadResult kMissingFileResult = NetLoadResult::FileNotOpened;
    [[maybe_unused]] static constexpr NetLoadResult kEmptyFileResult = NetLoadResult::Failed;
    static constexpr NetFileChecks kChecks =
        NetFileChecks::MissingFile | NetFileChecks::ReadWriteRead | NetFileChecks::WorkspaceRoundTrip;

    static NetFileFormat Format() { return LdfFileFormat(); }
    static NetLoadResult LoadInto(NetConfig& config, const char* path) { return config.LoadLdf(path); }

    // Every section kind once.
    static std::string Fixture()
    {
        return ldftest::JoinedLines(ldftest::kEverySectionLines);
    }

    static std::string Differences(const File& expected, const File& actual, NetFileTrip trip)
    {
        if (trip == NetFileTrip::FileText) {
            // The network name comes from the file name, which differs.
            return ldftest::LdfModelDifferences(expected, actual);
        }
        const std::string before = ldftest::DescribeLdf(expected);
        const std::string after = ldftest::DescribeLdf(actual);
        return before == after ? std::string() : "before:\n" + before + "after:\n" + after;
    }

    static void CheckPrefix(File&, bool, const std::string&) {}
};

INSTANTIATE_TYPED_TEST_SUITE_P(Ldf, NetFileConformance, ::testing::Types<LdfConformance>);

} // namespace
