// The checks every network file format (every INetFile and its row of the
// format table) must pass, as one typed test suite. A format instantiates it
// in its own test folder with a traits class:
//
//   struct DbcConformance {
//       using File = NetConfigDbcFile;
//       static NetFileFormat Format() { return DbcFileFormat(); }
//       static NetLoadResult LoadInto(NetConfig& config, const char* path) { return config.LoadDbc(path); }
//       static std::string Fixture();   // a small valid file, every statement kind once
//       static constexpr NetLoadResult kMissingFileResult = NetLoadResult::FileNotOpened;
//       static constexpr NetLoadResult kEmptyFileResult = NetLoadResult::Ok;
//       static constexpr NetFileChecks kChecks = NetFileChecks::All;  // or All & ~NetFileChecks::ReadWriteRead
//       // Every difference between two file objects, empty when equal.
//       static std::string Differences(const File& expected, const File& actual, NetFileTrip trip);
//       // Format-specific checks of one truncated prefix (may do nothing).
//       static void CheckPrefix(File& file, bool loaded, const std::string& prefix);
//   };
//   INSTANTIATE_TYPED_TEST_SUITE_P(Dbc, NetFileConformance, ::testing::Types<DbcConformance>);
//
// A check that does not apply to a format is switched off in kChecks (ARXML
// files, for example, are never written); the traits then need not define
// what only that check uses (Differences, CheckPrefix, Fixture).
#pragma once

#include "netmodel/NetConfig.h"
#include "netmodel/NetFileFormats.h"
#include "support/TemporaryFolder.h"
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

// The checks of the suite, to switch off one by one.
enum class NetFileChecks : uint32_t {
    None = 0,
    MissingFile = 1u << 0,
    EmptyFile = 1u << 1,
    TruncatedPrefixes = 1u << 2,
    ReadWriteRead = 1u << 3,
    ClearToFresh = 1u << 4,
    WorkspaceRoundTrip = 1u << 5,
    All = (1u << 6) - 1,
};

constexpr NetFileChecks operator&(NetFileChecks a, NetFileChecks b)
{
    return static_cast<NetFileChecks>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}

constexpr NetFileChecks operator|(NetFileChecks a, NetFileChecks b)
{
    return static_cast<NetFileChecks>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

constexpr NetFileChecks operator~(NetFileChecks a)
{
    return static_cast<NetFileChecks>(~static_cast<uint32_t>(a)) & NetFileChecks::All;
}

// What a round trip went through, for the traits' comparison.
enum class NetFileTrip {
    // No trip: the same object's states (Clear against a fresh object).
    Exact,
    // Written as the format's text and read again.
    FileText,
    // Written as the workspace element, saved, parsed and read again.
    Workspace,
};

namespace netfileconformance {

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True for the results a failed load may give.
inline bool IsFailureResult(NetLoadResult result)
{
    switch (result) {
    case NetLoadResult::UnsupportedKeyword:
    case NetLoadResult::UndefinedTag:
    case NetLoadResult::FileNotOpened:
    case NetLoadResult::Failed:
        return true;
    default:
        return false;
    }
}

// True when the format of the traits runs the check.
template <typename Traits>
constexpr bool Runs(NetFileChecks check)
{
    return (Traits::kChecks & check) != NetFileChecks::None;
}

} // namespace netfileconformance

template <typename Traits>
class NetFileConformance : public ::testing::Test {
protected:
    using File = typename Traits::File;

    std::unique_ptr<File> NewFile() const
    {
        std::unique_ptr<INetFile> made = format.create();
        auto* file = dynamic_cast<File*>(made.get());
        if (file == nullptr) {
            ADD_FAILURE() << format.name << ": the row's create makes no file of the format's class";
            return nullptr;
        }
        made.release();
        return std::unique_ptr<File>(file);
    }

    // A new file object loaded from the fixture, checked to load completely.
    std::unique_ptr<File> LoadedFixture()
    {
        std::unique_ptr<File> file = NewFile();
        if (file != nullptr) {
            const std::string path = folder.Write("fixture", Traits::Fixture());
            EXPECT_TRUE(file->Load(path.c_str())) << file->GetLog();
        }
        return file;
    }

    testsupport::TemporaryFolder folder;
    const NetFileFormat format = Traits::Format();
    const NetFileFormats formats{Traits::Format()};
};

TYPED_TEST_SUITE_P(NetFileConformance);

TYPED_TEST_P(NetFileConformance, RowDescribesTheFileClass)
{
    const auto file = this->NewFile();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetType(), this->format.type);
    EXPECT_STRNE(this->format.name, "");
    EXPECT_EQ(this->formats.Of(file->GetType()), &this->formats.Rows().front());
    EXPECT_STREQ(file->GetLog(), "");
    EXPECT_STREQ(file->GetPath(), L"");
}

TYPED_TEST_P(NetFileConformance, MissingFileGivesItsResult)
{
    if constexpr (!netfileconformance::Runs<TypeParam>(NetFileChecks::MissingFile)) {
        GTEST_SKIP() << "switched off for " << this->format.name;
    } else {
        const std::string path = this->folder.File("missing");
        const auto file = this->NewFile();
        ASSERT_NE(file, nullptr);
        EXPECT_FALSE(file->Load(path.c_str()));
        NetConfig config(&this->formats);
        EXPECT_EQ(TypeParam::LoadInto(config, path.c_str()), TypeParam::kMissingFileResult);
        EXPECT_EQ(config.GetDataBaseCount(), 0u);
    }
}

TYPED_TEST_P(NetFileConformance, EmptyFileGivesItsResult)
{
    if constexpr (!netfileconformance::Runs<TypeParam>(NetFileChecks::EmptyFile)) {
        GTEST_SKIP() << "switched off for " << this->format.name;
    } else {
        const std::string path = this->folder.Write("empty", "");
        NetConfig config(&this->formats);
        EXPECT_EQ(TypeParam::LoadInto(config, path.c_str()), TypeParam::kEmptyFileResult) << config.GetLog();
    }
}

TYPED_TEST_P(NetFileConformance, EveryTruncatedPrefixGivesADefinedStatus)
{
    if constexpr (!netfileconformance::Runs<TypeParam>(NetFileChecks::TruncatedPrefixes)) {
        GTEST_SKIP() << "switched off for " << this->format.name;
    } else {
        const std::string fixture = TypeParam::Fixture();
        const std::string path = this->folder.File("prefix");
        for (size_t length = 0; length <= fixture.size(); ++length) {
            const std::string prefix = fixture.substr(0, length);
            // A new file each time: overwriting a file in place costs a flush on some file systems.
            std::filesystem::remove(path);
            this->folder.Write("prefix", prefix);
            const auto file = this->NewFile();
            ASSERT_NE(file, nullptr);
            const bool loaded = file->Load(path.c_str());
            if (!loaded) {
                const NetLoadResult result = this->format.failedLoadResult != nullptr
                                                 ? this->format.failedLoadResult(*file)
                                                 : NetLoadResult::Failed;
                EXPECT_TRUE(netfileconformance::IsFailureResult(result))
                    << "prefix of " << length << " bytes: result " << static_cast<int>(result);
            }
            TypeParam::CheckPrefix(*file, loaded, prefix);
            if (::testing::Test::HasFailure()) {
                FAIL() << "first failing prefix: " << length << " bytes:\n" << prefix;
            }
        }
    }
}

TYPED_TEST_P(NetFileConformance, ReadWriteReadGivesTheSameFile)
{
    if constexpr (!netfileconformance::Runs<TypeParam>(NetFileChecks::ReadWriteRead)) {
        GTEST_SKIP() << "switched off for " << this->format.name;
    } else {
        const auto original = this->LoadedFixture();
        ASSERT_NE(original, nullptr);
        const std::string first = this->folder.File("first");
        ASSERT_TRUE(original->SaveAs(first.c_str())) << original->GetLog();
        const auto reread = this->NewFile();
        ASSERT_TRUE(reread->Load(first.c_str())) << reread->GetLog();
        EXPECT_EQ(TypeParam::Differences(*original, *reread, NetFileTrip::FileText), "");
        // The writer is stable: what it wrote reads back and writes the same bytes.
        const std::string second = this->folder.File("second");
        ASSERT_TRUE(reread->SaveAs(second.c_str())) << reread->GetLog();
        EXPECT_EQ(netfileconformance::ReadBytes(second), netfileconformance::ReadBytes(first));
    }
}

TYPED_TEST_P(NetFileConformance, ClearGoesBackToTheFreshState)
{
    if constexpr (!netfileconformance::Runs<TypeParam>(NetFileChecks::ClearToFresh)) {
        GTEST_SKIP() << "switched off for " << this->format.name;
    } else {
        const auto fresh = this->NewFile();
        const auto file = this->LoadedFixture();
        ASSERT_NE(file, nullptr);
        file->Clear();
        EXPECT_EQ(TypeParam::Differences(*fresh, *file, NetFileTrip::Exact), "");
        EXPECT_STREQ(file->GetPath(), L"");
        EXPECT_STREQ(file->GetLog(), "");
        // A cleared object reads the file again as a fresh one does.
        const std::string path = this->folder.File("fixture");
        ASSERT_TRUE(file->Load(path.c_str())) << file->GetLog();
        const auto again = this->LoadedFixture();
        EXPECT_EQ(TypeParam::Differences(*again, *file, NetFileTrip::Exact), "");
    }
}

TYPED_TEST_P(NetFileConformance, WorkspaceRoundTripGivesTheSameFile)
{
    if constexpr (!netfileconformance::Runs<TypeParam>(NetFileChecks::WorkspaceRoundTrip)) {
        GTEST_SKIP() << "switched off for " << this->format.name;
    } else {
        ASSERT_NE(this->format.writeXml, nullptr);
        ASSERT_NE(this->format.readXml, nullptr);
        ASSERT_NE(this->format.elementName, nullptr);
        const auto original = this->LoadedFixture();
        ASSERT_NE(original, nullptr);
        std::unique_ptr<NanoXML> element = this->format.writeXml(*original);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->GetName(), this->format.elementName);
        const std::string path = this->folder.File("element.xml");
        ASSERT_TRUE(element->SaveFile(path.c_str()));
        NanoXML parsed;
        ASSERT_TRUE(parsed.LoadFile(path.c_str()));
        const auto restored = this->NewFile();
        EXPECT_TRUE(this->format.readXml(*restored, parsed)) << restored->GetLog();
        EXPECT_EQ(TypeParam::Differences(*original, *restored, NetFileTrip::Workspace), "");
        // And through a network configuration: the element converts into the same networks.
        NetConfig loaded(&this->formats);
        ASSERT_EQ(TypeParam::LoadInto(loaded, this->folder.File("fixture").c_str()), NetLoadResult::Ok);
        std::unique_ptr<NanoXML> stored = loaded.WriteXml();
        const std::string once = this->folder.File("once.xml");
        ASSERT_TRUE(stored->SaveFile(once.c_str()));
        // Reading moves the elements under the reading configuration's own.
        NetConfig restoredConfig(&this->formats);
        EXPECT_TRUE(restoredConfig.ReadXml(stored.get())) << restoredConfig.GetLog();
        EXPECT_EQ(restoredConfig.GetDataBaseCount(), loaded.GetDataBaseCount());
        std::unique_ptr<NanoXML> storedAgain = restoredConfig.WriteXml();
        const std::string twice = this->folder.File("twice.xml");
        ASSERT_TRUE(storedAgain->SaveFile(twice.c_str()));
        EXPECT_EQ(netfileconformance::ReadBytes(twice), netfileconformance::ReadBytes(once));
    }
}

REGISTER_TYPED_TEST_SUITE_P(NetFileConformance, RowDescribesTheFileClass, MissingFileGivesItsResult,
                            EmptyFileGivesItsResult, EveryTruncatedPrefixGivesADefinedStatus,
                            ReadWriteReadGivesTheSameFile, ClearGoesBackToTheFreshState,
                            WorkspaceRoundTripGivesTheSameFile);
