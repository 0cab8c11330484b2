// A failed DBC or LDF load into a network configuration keeps its file
// object, so that GetFile gives its log and status, but nothing the load
// read: wherever in the file the reading stopped. Neither that object nor a
// file object of its own whose load failed writes anything: what it holds is
// at most a part of the file. Seen through the public interfaces only, as the
// desktop program sees them.
#include "core/Quarvel.h"

#include "ldf/LdfEverySection.h"
#include "quarvel/INetConfig.h"
#include "quarvel/INetConfigDbcFile.h"
#include "quarvel/INetConfigLdfFile.h"
#include "quarvel/INetDataBase.h"
#include "quarvel/IQuarvel.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Every statement kind the file objects count, before the broken line.
const std::vector<std::string> kDbcLines = {
    "VERSION \"1.0\"",
    "NS_ :",
    "\tCM_",
    "BS_:",
    "BU_: Engine Gateway",
    "VAL_TABLE_ Gears 1 \"First\" 0 \"Neutral\" ;",
    "BO_ 100 EngineData: 8 Engine",
    " SG_ Speed : 0|16@1+ (0.1,0) [0|6553.5] \"km/h\" Gateway",
    " SG_ Gear : 16|8@1+ (1,0) [0|8] \"\" Gateway",
    "EV_ Temp: 0 [0|100] \"C\" 0 1 DUMMY_NODE_VECTOR0 Vector__XXX;",
    "CM_ \"A network\";",
    "BA_DEF_ BO_  \"GenMsgCycleTime\" INT 0 1000;",
    "BA_DEF_  \"DBName\" STRING ;",
    "BA_DEF_DEF_  \"GenMsgCycleTime\" 100;",
    "BA_DEF_DEF_  \"DBName\" \"\";",
    "BA_ \"DBName\" \"Powertrain\";",
    "BA_ \"GenMsgCycleTime\" BO_ 100 20;",
    "VAL_ 100 Gear 1 \"First\" 0 \"Neutral\" ;",
};

const std::vector<std::string> kLdfLines(std::begin(ldftest::kEverySectionLines),
                                         std::end(ldftest::kEverySectionLines));

// The lines with broken inserted before line index at (0: first; size: last).
std::string WithLineAt(const std::vector<std::string>& lines, size_t at, const std::string& broken)
{
    std::string text;
    for (size_t i = 0; i <= lines.size(); ++i) {
        if (i == at) {
            text += broken + "\n";
        }
        if (i < lines.size()) {
            text += lines[i] + "\n";
        }
    }
    return text;
}

// A log without the time its reader took, which it ends with.
std::string WithoutTiming(const std::string& log, const char* timing)
{
    return log.substr(0, log.find(timing));
}

struct Place {
    const char* name;
    size_t dbcAt;
    size_t ldfAt;
    const char* dbcLog; // the reader's log without its timing
    const char* ldfLog;
    size_t dbcMessages; // what a file object of its own keeps of the load
    size_t ldfFrames;
};

// The middle lies behind the messages (DBC) and the first frames (LDF), so
// that their counts would show what a load kept.
const Place kPlaces[] = {
    {"first line", 0, 0, "Malformed message section. Line(1) BO_ x\n",
     "Possible undefined tag, check this line: Line(1) garbage;\r\n", 0, 0},
    {"middle", 9, 9, "Malformed message section. Line(10) BO_ x\n",
     "Possible undefined tag, check this line: Line(10) garbage;\r\n", 1, 2},
    {"last line", kDbcLines.size(), kLdfLines.size(), "Malformed message section. Line(19) BO_ x\n",
     "WARNING. Unconditional frame, which depends on event triggered frame, has not reserved data in the first "
     "byte of signal - it must be reserved! A: 0. Warning for line(11) ET:.\r\n"
     "Possible undefined tag, check this line: Line(18) garbage;\r\n",
     1, 6},
};

TEST(RootFailedNetLoad, ADbcFileKeepsItsLogAndStatusAndNothingItRead)
{
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.name);
        testsupport::TemporaryFolder folder;
        const std::string broken = folder.Write("broken.dbc", WithLineAt(kDbcLines, place.dbcAt, "BO_ x"));
        Quarvel quarvel;
        IQuarvel& root = quarvel;
        // A file object of its own keeps what it read before the stop.
        INetConfigDbcFile* alone = root.CreateNetConfigDbcFile();
        EXPECT_FALSE(alone->Load(broken.c_str()));
        EXPECT_EQ(alone->GetMessagesCount(), place.dbcMessages);

        INetConfig* config = root.CreateNetConfig();
        EXPECT_EQ(config->LoadDbc(broken.c_str()), NetLoadResult::Failed);
        EXPECT_EQ(config->GetDataBaseCount(), 0u);
        EXPECT_EQ(config->GetDbcFileCount(), 1u);
        EXPECT_EQ(config->GetDbcFile(), nullptr);
        ASSERT_NE(config->GetFile(0), nullptr);
        auto* kept = dynamic_cast<INetConfigDbcFile*>(config->GetFile(0));
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->GetStatus(), DbcLoadStatus::BadMessage);
        EXPECT_EQ(WithoutTiming(kept->GetLog(), "Dbc parser measured time: "), place.dbcLog);
        EXPECT_STREQ(kept->GetLog(), config->GetLog());
        EXPECT_EQ(WithoutTiming(kept->GetLog(), "Dbc parser measured time: "),
                  WithoutTiming(alone->GetLog(), "Dbc parser measured time: "));
        EXPECT_STREQ(kept->GetPath(), alone->GetPath());
        EXPECT_STREQ(kept->GetNetworkName(), alone->GetNetworkName());

        EXPECT_EQ(kept->GetNodesCount(), 0u);
        EXPECT_EQ(kept->GetValueTablesCount(), 0u);
        EXPECT_EQ(kept->GetMessagesCount(), 0u);
        EXPECT_EQ(kept->GetFirstMessage(), nullptr);
        EXPECT_EQ(kept->FindMessageById(100), nullptr);
        EXPECT_EQ(kept->GetSignalsCount(), 0u);
        EXPECT_EQ(kept->GetSignalGroupsCount(), 0u);
        EXPECT_EQ(kept->GetEnvironmentVariablesCount(), 0u);
        EXPECT_EQ(kept->GetAttributeDefinitionsCount(), 0u);
        EXPECT_EQ(kept->GetAttributesCount(), 0u);
        EXPECT_EQ(kept->GetNewSymbolsCount(), 0u);
        EXPECT_EQ(kept->GetBitTiming(), nullptr);
        EXPECT_STREQ(kept->GetComment(), "");
        EXPECT_STREQ(kept->GetDbcVersion(), "");

        // The configuration goes on as after any failed load.
        const std::string valid = folder.Write("valid.dbc", WithLineAt(kDbcLines, kDbcLines.size(), ""));
        EXPECT_EQ(config->LoadDbc(valid.c_str()), NetLoadResult::Ok) << config->GetLog();
        EXPECT_EQ(config->GetDbcFile(), config->GetFile(1));
        EXPECT_EQ(config->GetDbcFile()->GetMessagesCount(), 1u);
        config->Clear();
        EXPECT_EQ(config->GetFile(0), nullptr);
    }
}

TEST(RootFailedNetLoad, AnLdfFileKeepsItsLogAndStatusAndNothingItRead)
{
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.name);
        testsupport::TemporaryFolder folder;
        const std::string broken = folder.Write("broken.ldf", WithLineAt(kLdfLines, place.ldfAt, "garbage;"));
        Quarvel quarvel;
        IQuarvel& root = quarvel;
        INetConfigLdfFile* alone = root.CreateNetConfigLdfFile();
        EXPECT_FALSE(alone->Load(broken.c_str()));
        EXPECT_EQ(alone->GetFramesCount(), place.ldfFrames);

        INetConfig* config = root.CreateNetConfig();
        EXPECT_EQ(config->LoadLdf(broken.c_str()), NetLoadResult::Failed);
        EXPECT_EQ(config->GetDataBaseCount(), 0u);
        EXPECT_EQ(config->GetLdfFileCount(), 1u);
        EXPECT_EQ(config->GetLdfFile(), nullptr);
        ASSERT_NE(config->GetFile(0), nullptr);
        auto* kept = dynamic_cast<INetConfigLdfFile*>(config->GetFile(0));
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->GetErrorCode(), alone->GetErrorCode());
        EXPECT_EQ(WithoutTiming(kept->GetLog(), "Measure time: "), place.ldfLog);
        EXPECT_STREQ(kept->GetLog(), config->GetLog());
        EXPECT_EQ(WithoutTiming(kept->GetLog(), "Measure time: "), WithoutTiming(alone->GetLog(), "Measure time: "));
        EXPECT_STREQ(kept->GetPath(), alone->GetPath());
        EXPECT_STREQ(kept->GetNetworkName(), alone->GetNetworkName());

        EXPECT_EQ(kept->GetSignalsCount(), 0u);
        EXPECT_EQ(kept->GetStandardSignalsCount(), 0u);
        EXPECT_EQ(kept->GetDiagnosticSignalsCount(), 0u);
        EXPECT_EQ(kept->GetFramesCount(), 0u);
        EXPECT_EQ(kept->GetUnconditionalFramesCount(), 0u);
        EXPECT_EQ(kept->FindUnconditionalFrameById(0x10), nullptr);
        EXPECT_EQ(kept->GetSporadicFramesCount(), 0u);
        EXPECT_EQ(kept->GetEventTriggeredFramesCount(), 0u);
        EXPECT_EQ(kept->GetDiagnosticFramesCount(), 0u);
        EXPECT_EQ(kept->GetNodesCount(), 0u);
        EXPECT_EQ(kept->GetMasterNode(), nullptr);
        EXPECT_EQ(kept->GetSlaveNodesCount(), 0u);
        EXPECT_EQ(kept->GetConfigurationsCount(), 0u);
        EXPECT_EQ(kept->GetScheduleTablesCount(), 0u);
        EXPECT_EQ(kept->GetSignalGroupsCount(), 0u);
        EXPECT_EQ(kept->GetSignalEncodingTypesCount(), 0u);
        EXPECT_EQ(kept->GetSignalRepresentationsCount(), 0u);
        EXPECT_EQ(kept->GetCommentsCount(), 0u);
        EXPECT_STREQ(kept->GetProtocolVersion(), "");
        EXPECT_EQ(kept->GetSpeed(), 0.0);

        const std::string valid = folder.Write("valid.ldf", WithLineAt(kLdfLines, kLdfLines.size(), ""));
        EXPECT_EQ(config->LoadLdf(valid.c_str()), NetLoadResult::Ok) << config->GetLog();
        EXPECT_EQ(config->GetLdfFile(), config->GetFile(1));
        EXPECT_EQ(config->GetLdfFile()->GetFramesCount(), 6u);
        config->Clear();
        EXPECT_EQ(config->GetFile(0), nullptr);
    }
}

// ---- Writing after a failed load ----

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using Refusal = std::function<std::string(const std::string& path)>;
using Edit = std::pair<const char*, std::function<bool()>>;

// Every way the file object writes its content: Save, SaveAs by narrow and by
// wide path, over the source and to a new file beside it, and the edits, which
// save at once. Each is refused with the line that names the failed load, and
// the folder keeps the source as it was and nothing else.
void ExpectEveryWriteRefused(INetFile& file, const testsupport::TemporaryFolder& folder, const std::string& source,
                             const Refusal& refusal, const std::vector<Edit>& edits)
{
    const std::string bytes = ReadBytes(source);
    const std::vector<std::string> names = folder.Names();
    const std::string other = folder.File("other");
    const std::wstring wideSource(source.begin(), source.end());
    const std::wstring wideOther(other.begin(), other.end());
    struct Write {
        std::string name;
        std::function<bool()> write;
        std::string target;
    };
    std::vector<Write> writes = {
        {"Save", [&] { return file.Save(); }, source},
        {"narrow SaveAs over the source", [&] { return file.SaveAs(source.c_str()); }, source},
        {"wide SaveAs over the source", [&] { return file.SaveAs(wideSource.c_str()); }, source},
        {"narrow SaveAs to a new file", [&] { return file.SaveAs(other.c_str()); }, other},
        {"wide SaveAs to a new file", [&] { return file.SaveAs(wideOther.c_str()); }, other},
    };
    for (const Edit& edit : edits) {
        writes.push_back({edit.first, edit.second, source});
    }
    for (const Write& write : writes) {
        const std::string log = file.GetLog();
        EXPECT_FALSE(write.write()) << write.name;
        // The LDF load's log ends without a line end: the refusal starts a line of its own.
        const bool open = !log.empty() && log.back() != '\n';
        EXPECT_EQ(file.GetLog(), log + (open ? "\r\n" : "") + refusal(write.target)) << write.name;
        EXPECT_EQ(ReadBytes(source), bytes) << write.name;
        EXPECT_EQ(folder.Names(), names) << write.name;
    }
}

// A file object whose load failed, loaded again from a valid file, or
// cleared, writes again.
void ExpectWritesAfterAGoodLoadAndAfterClear(INetFile& file, const testsupport::TemporaryFolder& folder,
                                             const std::string& valid)
{
    ASSERT_TRUE(file.Load(valid.c_str())) << file.GetLog();
    EXPECT_TRUE(file.Save()) << file.GetLog();
    ASSERT_TRUE(file.Load(folder.File("broken").c_str()) == false);
    file.Clear();
    const std::string empty = folder.File("empty");
    EXPECT_TRUE(file.SaveAs(empty.c_str())) << file.GetLog();
    EXPECT_FALSE(ReadBytes(empty).empty());
}

TEST(RootFailedNetLoad, NoWriteOfADbcFileWhoseLoadFailedTouchesAFile)
{
    const Refusal refusal = [](const std::string& path) {
        return "ERROR: DBC file not saved, its load stopped early with status 11: " + path + "\n";
    };
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.name);
        testsupport::TemporaryFolder folder;
        const std::string broken = folder.Write("broken", WithLineAt(kDbcLines, place.dbcAt, "BO_ x"));
        Quarvel quarvel;
        IQuarvel& root = quarvel;
        INetConfigDbcFile* alone = root.CreateNetConfigDbcFile();
        ASSERT_FALSE(alone->Load(broken.c_str()));
        INetConfig* config = root.CreateNetConfig();
        ASSERT_EQ(config->LoadDbc(broken.c_str()), NetLoadResult::Failed);
        auto* kept = dynamic_cast<INetConfigDbcFile*>(config->GetFile(0));
        ASSERT_NE(kept, nullptr);
        for (INetConfigDbcFile* file : {alone, kept}) {
            SCOPED_TRACE(file == alone ? "a file object of its own" : "the file object the configuration keeps");
            const std::vector<Edit> edits = {
                {"SetMessageSize", [file] { return file->SetMessageSize(100, 4); }},
                {"SetSignalUnit", [file] { return file->SetSignalUnit(100, "Speed", "m/s"); }},
                {"SetSignalName", [file] { return file->SetSignalName(100, "Speed", "Velocity"); }},
            };
            ExpectEveryWriteRefused(*file, folder, broken, refusal, edits);
        }
        const std::string valid = folder.Write("valid.dbc", WithLineAt(kDbcLines, kDbcLines.size(), ""));
        for (INetFile* file : {static_cast<INetFile*>(alone), static_cast<INetFile*>(kept)}) {
            ExpectWritesAfterAGoodLoadAndAfterClear(*file, folder, valid);
        }
    }
}

TEST(RootFailedNetLoad, NoWriteOfAnLdfFileWhoseLoadFailedTouchesAFile)
{
    const Refusal refusal = [](const std::string& path) {
        // An undefined tag stops the read without an error code of a section.
        return "ERROR: LDF file not saved, its load stopped early: \"" + path + "\".\r\n";
    };
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.name);
        testsupport::TemporaryFolder folder;
        const std::string broken = folder.Write("broken", WithLineAt(kLdfLines, place.ldfAt, "garbage;"));
        Quarvel quarvel;
        IQuarvel& root = quarvel;
        INetConfigLdfFile* alone = root.CreateNetConfigLdfFile();
        ASSERT_FALSE(alone->Load(broken.c_str()));
        INetConfig* config = root.CreateNetConfig();
        ASSERT_EQ(config->LoadLdf(broken.c_str()), NetLoadResult::Failed);
        auto* kept = dynamic_cast<INetConfigLdfFile*>(config->GetFile(0));
        ASSERT_NE(kept, nullptr);
        for (INetConfigLdfFile* file : {alone, kept}) {
            SCOPED_TRACE(file == alone ? "a file object of its own" : "the file object the configuration keeps");
            const std::vector<Edit> edits = {
                {"SetFrameSize", [file] { return file->SetFrameSize("F1", 4); }},
                {"RenameSignal", [file] { return file->RenameSignal("A", "A2"); }},
                {"SetSignalSize", [file] { return file->SetSignalSize("Missing", 1); }},
            };
            ExpectEveryWriteRefused(*file, folder, broken, refusal, edits);
        }
        const std::string valid = folder.Write("valid.ldf", WithLineAt(kLdfLines, kLdfLines.size(), ""));
        for (INetFile* file : {static_cast<INetFile*>(alone), static_cast<INetFile*>(kept)}) {
            ExpectWritesAfterAGoodLoadAndAfterClear(*file, folder, valid);
        }
    }
}

// ---- Workspace saves beside a failed load ----

// How many elements of that name the text holds.
size_t CountElements(const std::string& text, const std::string& name)
{
    size_t count = 0;
    for (const std::string& open : {"<" + name + ">", "<" + name + " "}) {
        for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
            ++count;
        }
    }
    return count;
}

struct FailingFormat {
    const char* name;
    const char* extension;
    std::string valid;
    std::string broken;
    NetLoadResult (INetConfig::*load)(const char* path);
};

// A workspace save stores the networks that loaded and names each file whose
// load failed, in a line, instead of storing what it holds (before: a network
// whose file object's own Load failed was stored as an empty network, an
// LDF one with speed 0 and no frames).
TEST(RootFailedNetLoad, AWorkspaceSaveLeavesOutWhatFailedToLoadAndNamesIt)
{
    const FailingFormat formats[] = {
        {"DBC", "dbc", WithLineAt(kDbcLines, kDbcLines.size(), ""), WithLineAt(kDbcLines, 9, "BO_ x"),
         &INetConfig::LoadDbc},
        {"LDF", "ldf", WithLineAt(kLdfLines, kLdfLines.size(), ""), WithLineAt(kLdfLines, 9, "garbage;"),
         &INetConfig::LoadLdf},
    };
    for (const FailingFormat& format : formats) {
        SCOPED_TRACE(format.name);
        testsupport::TemporaryFolder folder;
        const std::string extension = std::string(".") + format.extension;
        const std::string valid = folder.Write("valid" + extension, format.valid);
        const std::string broken = folder.Write("broken" + extension, format.broken);
        {
            SCOPED_TRACE("a failed load beside a good one");
            Quarvel quarvel;
            IQuarvel& root = quarvel;
            INetConfig* config = root.CreateNetConfig();
            ASSERT_NE((config->*format.load)(valid.c_str()), NetLoadResult::Failed) << config->GetLog();
            ASSERT_EQ((config->*format.load)(broken.c_str()), NetLoadResult::Failed);
            const std::string workspace = folder.File("beside.xzel");
            ASSERT_TRUE(root.SaveWorkspace(workspace.c_str())) << quarvel.GetLog();
            const std::string line = std::string("Warning: The ") + format.name + " file \"" + broken +
                                     "\" was not saved in the workspace file: its load failed.\n";
            EXPECT_EQ(quarvel.GetLog(), line);
            EXPECT_EQ(std::string(config->GetLog()).substr(std::strlen(config->GetLog()) - line.size()), line);
            EXPECT_EQ(CountElements(ReadBytes(workspace), format.name), 1u);
        }
        {
            SCOPED_TRACE("the own Load of the file object behind a network failed");
            Quarvel quarvel;
            IQuarvel& root = quarvel;
            INetConfig* config = root.CreateNetConfig();
            ASSERT_NE((config->*format.load)(valid.c_str()), NetLoadResult::Failed) << config->GetLog();
            ASSERT_EQ(config->GetDataBaseCount(), 1u);
            const std::string network = config->GetDataBase(0)->GetName();
            INetFile* file = config->GetFile(0);
            ASSERT_NE(file, nullptr);
            ASSERT_FALSE(file->Load(broken.c_str()));
            const std::string workspace = folder.File("own.xzel");
            ASSERT_TRUE(root.SaveWorkspace(workspace.c_str())) << quarvel.GetLog();
            EXPECT_EQ(quarvel.GetLog(), "Warning: Network \"" + network +
                                         "\" was not saved in the workspace file: the load of its " + format.name +
                                         " file \"" + broken + "\" failed.\n");
            EXPECT_EQ(CountElements(ReadBytes(workspace), format.name), 0u);
            // A good load of it again makes it stored again.
            ASSERT_TRUE(file->Load(valid.c_str())) << file->GetLog();
            ASSERT_TRUE(root.SaveWorkspace(workspace.c_str())) << quarvel.GetLog();
            EXPECT_EQ(quarvel.GetLog(), std::string());
            EXPECT_EQ(CountElements(ReadBytes(workspace), format.name), 1u);
        }
    }
}

} // namespace

namespace {

// The text as a UTF-16 editor writes it: a byte-order mark, then two bytes
// per character, the second zero.
std::string AsUtf16(const std::string& text)
{
    std::string bytes = "\xFF\xFE";
    for (const char c : text) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

struct Utf16Case {
    const char* name;
    std::function<NetLoadResult(INetConfig&, const char*)> load;
    std::string text;
    std::function<std::string(const std::string&)> refusal;
};

TEST(RootFailedNetLoad, AUtf16FilesFailedLoadAndItsRefusedSaveReadWhole)
{
    std::string dbc;
    for (const std::string& line : kDbcLines) {
        dbc += line + "\n";
    }
    std::string ldf;
    for (const std::string& line : kLdfLines) {
        ldf += line + "\n";
    }
    const Utf16Case cases[] = {
        {"DBC", [](INetConfig& config, const char* path) { return config.LoadDbc(path); }, dbc,
         [](const std::string& path) {
             return "ERROR: DBC file not saved, its load stopped early with status 4: " + path + "\n";
         }},
        {"LDF", [](INetConfig& config, const char* path) { return config.LoadLdf(path); }, ldf,
         [](const std::string& path) {
             return "ERROR: LDF file not saved, its load stopped early: \"" + path + "\".\r\n";
         }},
    };
    for (const Utf16Case& test : cases) {
        SCOPED_TRACE(test.name);
        testsupport::TemporaryFolder folder;
        const std::string path = folder.Write("wide", AsUtf16(test.text));
        Quarvel quarvel;
        INetConfig* config = static_cast<IQuarvel&>(quarvel).CreateNetConfig();
        ASSERT_NE(test.load(*config, path.c_str()), NetLoadResult::Ok);
        INetFile* file = config->GetFile(0);
        ASSERT_NE(file, nullptr);
        const std::string loadLog = file->GetLog();
        // The quoted line shows its zero bytes by their codes, so the log is
        // not cut at the first of them.
        EXPECT_NE(loadLog.find("\\x00"), std::string::npos) << loadLog;
        EXPECT_FALSE(file->Save());
        const std::string log = file->GetLog();
        const bool open = !loadLog.empty() && loadLog.back() != '\n';
        EXPECT_EQ(log, loadLog + (open ? "\r\n" : "") + test.refusal(path)) << log;
        EXPECT_EQ(std::string(file->GetLog()).size(), log.size());
    }
}

} // namespace

namespace {

// Every line of the log that tells a workspace save left out a failed load.
size_t LeftOutLines(const std::string& log)
{
    size_t count = 0;
    for (size_t at = log.find("its load failed."); at != std::string::npos; at = log.find("its load failed.", at + 1)) {
        ++count;
    }
    return count;
}

} // namespace

// A failed load, then a good one of the same file once it is mended: the
// failed file object stays kept, but no workspace save calls the file not
// saved, as the workspace holds its network. A failed load of another file,
// or one after the good load, is still named.
TEST(RootFailedNetLoad, AGoodLoadOfTheSameFileStandsForTheFailedOne)
{
    struct Case {
        const char* name;
        const char* file;
        std::string good;
        NetLoadResult (INetConfig::*load)(const char*);
        const char* format;
    };
    const Case cases[] = {
        {"DBC", "m.dbc", WithLineAt(kDbcLines, kDbcLines.size(), ""), &INetConfig::LoadDbc, "DBC"},
        {"LDF", "m.ldf", WithLineAt(kLdfLines, kLdfLines.size(), ""), &INetConfig::LoadLdf, "LDF"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        testsupport::TemporaryFolder folder;
        const std::string path = folder.Write(test.file, "garbage;\n");
        const std::string other = folder.Write(std::string("other-") + test.file, "garbage;\n");
        Quarvel root;
        INetConfig* config = root.CreateNetConfig();
        ASSERT_NE((config->*test.load)(path.c_str()), NetLoadResult::Ok);
        const std::string named = std::string("Warning: The ") + test.format + " file \"" + path +
                                  "\" was not saved in the workspace file: its load failed.\n";
        ASSERT_TRUE(root.SaveWorkspace(folder.File("a.xzel").c_str()));
        EXPECT_EQ(std::string(root.GetLog()), named);

        // Mended by writing a new file over it, and loaded through a link to its folder.
        folder.Write("fresh", test.good);
        std::filesystem::rename(folder.File("fresh"), path);
        std::filesystem::create_directory_symlink(folder.Path(), folder.Path() / "link");
        const std::string linked = (folder.Path() / "link" / test.file).string();
        ASSERT_EQ((config->*test.load)(linked.c_str()), NetLoadResult::Ok) << config->GetLog();
        ASSERT_NE(config->GetFile(0), nullptr); // the failed object stays kept
        ASSERT_TRUE(root.SaveWorkspace(folder.File("b.xzel").c_str()));
        EXPECT_EQ(std::string(root.GetLog()), "");
        EXPECT_EQ(LeftOutLines(config->GetLog()), 0u) << config->GetLog();

        // Another file's failed load, and a failed load after the good one.
        ASSERT_NE((config->*test.load)(other.c_str()), NetLoadResult::Ok);
        folder.Write(test.file, "garbage;\n");
        ASSERT_NE((config->*test.load)(path.c_str()), NetLoadResult::Ok);
        ASSERT_TRUE(root.SaveWorkspace(folder.File("c.xzel").c_str()));
        EXPECT_EQ(std::string(root.GetLog()),
                  std::string("Warning: The ") + test.format + " file \"" + other +
                      "\" was not saved in the workspace file: its load failed.\n" + named);
    }
}
