// A workspace file whose load failed is a failed load like any other: the
// file object of the network element that was not read whole writes nothing,
// and the workspace itself is not saved over until a load of it succeeds or
// the root is cleared. An integer text of the LDF element with no number at
// its start fails the load; a number with its unit after it still reads.
// Seen through the public interfaces, as the desktop program sees them.
#include "core/Quarvel.h"

#include "ldf/LdfEverySection.h"
#include "quarvel/IDiagnoseLib.h"
#include "quarvel/INetConfig.h"
#include "quarvel/INetConfigDbcFile.h"
#include "quarvel/INetConfigLdfFile.h"
#include "quarvel/INetDataBase.h"
#include "quarvel/IQuarvel.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

const char* const kDbcText =
    "VERSION \"1.0\"\n"
    "BU_: Engine Gateway\n"
    "BO_ 100 EngineData: 8 Engine\n"
    " SG_ Speed : 0|16@1+ (0.1,0) [0|6553.5] \"km/h\" Gateway\n"
    " SG_ Gear : 16|8@1+ (1,0) [0|8] \"\" Gateway\n"
    "BO_ 200 GatewayData: 4 Gateway\n"
    " SG_ Mode : 0|8@1+ (1,0) [0|255] \"\" Engine\n";

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A workspace holding one DBC and one LDF network, as a save writes it.
std::string GoodWorkspace(const testsupport::TemporaryFolder& folder)
{
    Quarvel root;
    INetConfig* config = root.CreateNetConfig();
    EXPECT_EQ(config->LoadDbc(folder.Write("net.dbc", kDbcText).c_str()), NetLoadResult::Ok) << config->GetLog();
    EXPECT_EQ(config->LoadLdf(folder.Write("net.ldf", ldftest::EverySectionText()).c_str()), NetLoadResult::Ok) << config->GetLog();
    const std::string path = folder.File("made.xzel");
    EXPECT_TRUE(root.SaveWorkspace(path.c_str())) << root.GetLog();
    return ReadBytes(path);
}

// The text up to the first mark after the start of the element.
std::string CutAt(const std::string& text, const char* element, const char* mark)
{
    const size_t at = text.find(mark, text.find(element));
    EXPECT_NE(at, std::string::npos) << mark;
    return text.substr(0, at);
}

// The text with the first from after the start of the element replaced.
std::string Replaced(std::string text, const char* element, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from, text.find(element));
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The text up to the end of the first end tag (a cut between two elements).
std::string CutAfter(const std::string& text, const char* endTag)
{
    const size_t at = text.find(endTag);
    EXPECT_NE(at, std::string::npos) << endTag;
    return text.substr(0, at == std::string::npos ? at : at + std::strlen(endTag));
}

// How INetConfig's save of the network of the case's type ends right after
// the load. The configuration's save-allowed flag is the last conversion's
// load result, and the workspace reads its LDF elements before its DBC ones:
// a failed DBC element leaves the flag off, a failed LDF element is followed
// by the DBC one, which turns it on again; then the file object refuses.
enum class NetworkSave { Written, RefusedByTheFlag, RefusedByTheFile };

struct WorkspaceCase {
    const char* name;
    std::function<std::string(const std::string&)> make; // from the good workspace's text
    NetFileType type;                                      // the element the case is about
    bool loads;
    bool refuses; // the file object of that element writes nothing
    NetworkSave networkSave;
    const char* line; // a line of the load's log; empty: none asked for
};

const std::string kSlaveNad = "<Configured_NAD>2</Configured_NAD>";

const std::vector<WorkspaceCase> kCases = {
    {"cut inside the DBC element", [](const std::string& text) { return CutAt(text, "<DBC", "<Signal_groups/>"); },
     NetFileType::Dbc, false, true, NetworkSave::RefusedByTheFlag,
     "ERROR: Workspace element \"DBC\" ends before its end tag; only what stands before the cut was read.\n"},
    {"cut inside the LDF element", [](const std::string& text) { return CutAt(text, "<LDF>", "</Frames>"); },
     NetFileType::Ldf, false, true, NetworkSave::RefusedByTheFile,
     "ERROR: Workspace element \"LDF\" ends before its end tag; only what stands before the cut was read.\r\n"},
    {"a DBC value that is no number",
     [](const std::string& text) { return Replaced(text, "<DBC", "<Size>8</Size>", "<Size>q</Size>"); },
     NetFileType::Dbc, false, true, NetworkSave::RefusedByTheFlag,
     "\"Size\" holds \"q\", which is no number from 0 to "},
    {"an LDF integer text xyz",
     [](const std::string& text) { return Replaced(text, "<LDF>", kSlaveNad, "<Configured_NAD>xyz</Configured_NAD>"); },
     NetFileType::Ldf, false, true, NetworkSave::RefusedByTheFile,
     "ERROR: Workspace element \"LDF\": \"Attributes\" of \"Slave\" \"S1\": \"Configured_NAD\" holds \"xyz\", which "
     "is no number; it was left out.\r\n"},
    {"an LDF integer text q",
     [](const std::string& text) { return Replaced(text, "<LDF>", "<Size>8</Size>", "<Size>q</Size>"); },
     NetFileType::Ldf, false, true, NetworkSave::RefusedByTheFile,
     "ERROR: Workspace element \"LDF\": \"Signal\" \"A\": \"Size\" holds \"q\", which is no number; it was left "
     "out.\r\n"},
    {"an LDF number with its unit 10ms",
     [](const std::string& text) { return Replaced(text, "<LDF>", kSlaveNad, "<Configured_NAD>10ms</Configured_NAD>"); },
     NetFileType::Ldf, true, false, NetworkSave::Written, ""},
    {"an LDF number with its unit 40%",
     [](const std::string& text) { return Replaced(text, "<LDF>", kSlaveNad, "<Configured_NAD>40%</Configured_NAD>"); },
     NetFileType::Ldf, true, false, NetworkSave::Written, ""},
    {"an empty LDF integer text",
     [](const std::string& text) { return Replaced(text, "<LDF>", kSlaveNad, "<Configured_NAD></Configured_NAD>"); },
     NetFileType::Ldf, true, false, NetworkSave::Written, ""},
    // A cut between two elements: the load fails, the workspace is not saved
    // over, but the elements before the cut were read whole, their end tags
    // included, so their file objects hold the whole network and write it.
    {"cut right after the DBC element's end tag", [](const std::string& text) { return CutAfter(text, "</DBC>"); },
     NetFileType::Dbc, false, false, NetworkSave::Written,
     "ends before its document element is complete.\n"},
    {"cut right after the LDF element's end tag", [](const std::string& text) { return CutAfter(text, "</LDF>"); },
     NetFileType::Ldf, false, false, NetworkSave::Written,
     "ends before its document element is complete.\n"},
};

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// The line a file object of the type logs when it refuses to write to target.
std::string Refusal(NetFileType type, const std::string& target)
{
    if (type == NetFileType::Dbc) {
        return "ERROR: DBC file not saved, its load stopped early: " + target + "\n";
    }
    return "ERROR: LDF file not saved, its load stopped early: \"" + target + "\".\r\n";
}

// The line that refuses every write over a workspace whose load failed.
std::string WorkspaceRefusal(const std::string& workspace)
{
    return "ERROR: Workspace file \"" + workspace +
           "\" was not saved: its load failed, and saving over it would put the part that was read in the place of "
           "the whole file.";
}

// The kept file object of the type.
INetFile* KeptFile(INetConfig& config, NetFileType type)
{
    for (size_t i = 0; config.GetFile(i) != nullptr; ++i) {
        if (config.GetFile(i)->GetType() == type) {
            return config.GetFile(i);
        }
    }
    return nullptr;
}

// Every write of the file object: Save, SaveAs by narrow and wide path over
// the workspace and to a new file, and an edit, which saves at once.
void ExpectEveryWriteRefused(INetFile& file, const testsupport::TemporaryFolder& folder, const std::string& workspace)
{
    const std::string bytes = ReadBytes(workspace);
    const std::vector<std::string> names = folder.Names();
    const std::string other = folder.File("other");
    const std::wstring wideWorkspace = Wide(workspace);
    const std::wstring wideOther = Wide(other);
    struct Write {
        const char* name;
        std::function<bool()> write;
        std::string target;
    };
    std::string shownOwnPath;
    for (const wchar_t* c = file.GetPath(); c != nullptr && *c != L'\0'; ++c) {
        shownOwnPath.push_back(static_cast<char>(*c));
    }
    std::vector<Write> writes = {
        {"Save", [&] { return file.Save(); }, shownOwnPath},
        {"narrow SaveAs over the workspace", [&] { return file.SaveAs(workspace.c_str()); }, workspace},
        {"wide SaveAs over the workspace", [&] { return file.SaveAs(wideWorkspace.c_str()); }, workspace},
        {"narrow SaveAs to a new file", [&] { return file.SaveAs(other.c_str()); }, other},
        {"wide SaveAs to a new file", [&] { return file.SaveAs(wideOther.c_str()); }, other},
    };
    if (auto* dbc = dynamic_cast<INetConfigDbcFile*>(&file)) {
        writes.push_back({"SetMessageSize", [dbc] { return dbc->SetMessageSize(100, 4); }, shownOwnPath});
    }
    if (auto* ldf = dynamic_cast<INetConfigLdfFile*>(&file)) {
        writes.push_back({"SetSignalSize", [ldf] { return ldf->SetSignalSize("A", 4); }, shownOwnPath});
    }
    for (const Write& write : writes) {
        const std::string log = file.GetLog();
        EXPECT_FALSE(write.write()) << write.name;
        EXPECT_EQ(file.GetLog(), log + Refusal(file.GetType(), write.target)) << write.name;
        EXPECT_EQ(ReadBytes(workspace), bytes) << write.name;
        EXPECT_EQ(folder.Names(), names) << write.name;
    }
}

// The index of the first network the element of the type became.
size_t NetworkOf(const INetConfig& config, NetFileType type)
{
    const NetProtocol protocol = type == NetFileType::Dbc ? NetProtocol::Can : NetProtocol::Lin;
    size_t index = 0;
    while (index < config.GetDataBaseCount() && config.GetDataBase(index)->GetProtocol() != protocol) {
        ++index;
    }
    return index;
}

// INetConfig's save of the network as its own format, to a new file and over
// the workspace: written, or refused with the line that says by what, the
// workspace's bytes and the folder unchanged.
void ExpectNetworkSave(INetConfig& config, NetFileType type, NetworkSave expected,
                       const testsupport::TemporaryFolder& folder, const std::string& workspace)
{
    const size_t index = NetworkOf(config, type);
    ASSERT_LT(index, config.GetDataBaseCount());
    const bool dbc = type == NetFileType::Dbc;
    const std::string format = dbc ? "DBC" : "LDF";
    const auto save = dbc ? &INetConfig::SaveDataBaseAsDbc : &INetConfig::SaveDataBaseAsLdf;
    const std::string fresh = folder.File("network");
    if (expected == NetworkSave::Written) {
        EXPECT_TRUE((config.*save)(fresh.c_str(), index)) << config.GetLog();
        EXPECT_FALSE(ReadBytes(fresh).empty());
        std::remove(fresh.c_str());
        return;
    }
    const std::string bytes = ReadBytes(workspace);
    const std::vector<std::string> names = folder.Names();
    for (const std::string& target : {fresh, workspace}) {
        SCOPED_TRACE(target);
        const std::string before = config.GetLog();
        EXPECT_FALSE((config.*save)(target.c_str(), index));
        std::string line = "ERROR: Saving as " + format + " is not allowed after a failed load.\n";
        if (expected == NetworkSave::RefusedByTheFile) {
            const std::string shown = dbc ? target : "\"" + target + "\"";
            line = "ERROR: Network \"net\" could not be saved as " + format + " to \"" + target + "\": " + format +
                   " file not saved, its load stopped early: " + shown + ".\n";
            // Over the workspace whose load failed, the configuration
            // refuses before the file object is asked.
            if (target == workspace) {
                line = WorkspaceRefusal(workspace) + "\n";
            }
        }
        const bool open = !before.empty() && before.back() != '\n';
        EXPECT_EQ(config.GetLog(), before + (open ? "\n" : "") + line);
        EXPECT_EQ(ReadBytes(workspace), bytes);
        EXPECT_EQ(folder.Names(), names);
    }
}

TEST(RootFailedWorkspaceLoad, EveryWriteAfterTheLoadIsRefusedOrWrittenAsTheRuleSays)
{
    for (const WorkspaceCase& test : kCases) {
        SCOPED_TRACE(test.name);
        testsupport::TemporaryFolder folder;
        const std::string workspace = folder.Write("broken.xzel", test.make(GoodWorkspace(folder)));
        const std::string bytes = ReadBytes(workspace);
        Quarvel quarvel;
        IQuarvel& root = quarvel;
        INetConfig* config = root.CreateNetConfig();
        ASSERT_EQ(root.LoadWorkspace(workspace.c_str()), test.loads) << quarvel.GetLog();
        if (*test.line != '\0') {
            EXPECT_NE(std::string(quarvel.GetLog()).find(test.line), std::string::npos) << quarvel.GetLog();
        }
        INetFile* file = KeptFile(*config, test.type);
        ASSERT_NE(file, nullptr);
        const NetFileType otherType = test.type == NetFileType::Dbc ? NetFileType::Ldf : NetFileType::Dbc;
        if (test.refuses) {
            ExpectEveryWriteRefused(*file, folder, workspace);
        } else {
            EXPECT_EQ(std::string(quarvel.GetLog()).find("ends before its end tag"), std::string::npos)
                << quarvel.GetLog();
            EXPECT_TRUE(file->SaveAs(folder.File("written").c_str())) << file->GetLog();
        }
        // A network element read whole writes, whatever became of the other.
        if (INetFile* whole = KeptFile(*config, otherType)) {
            EXPECT_TRUE(whole->SaveAs(folder.File("whole").c_str())) << whole->GetLog();
        }
        {
            SCOPED_TRACE("INetConfig's save of the network");
            ExpectNetworkSave(*config, test.type, test.networkSave, folder, workspace);
        }

        // Over the workspace's own path: refused after the failed load, with
        // the line, and the bytes stay; written after a load that succeeded.
        const bool over = root.SaveWorkspace(workspace.c_str());
        EXPECT_EQ(over, test.loads) << quarvel.GetLog();
        if (!test.loads) {
            EXPECT_EQ(std::string(quarvel.GetLog()),
                      "ERROR: Workspace file \"" + workspace +
                          "\" was not saved: its load failed, and saving over it would put the part that was read "
                          "in the place of the whole file.\n");
            EXPECT_EQ(ReadBytes(workspace), bytes);
        }
        // Another path is written.
        const std::string elsewhere = folder.File("elsewhere.xzel");
        EXPECT_TRUE(root.SaveWorkspace(elsewhere.c_str())) << quarvel.GetLog();
        EXPECT_FALSE(ReadBytes(elsewhere).empty());

        if (test.refuses) {
            // A good load of the other format converts last and turns the
            // flag on: the network of the failed element is still refused,
            // now by its file object.
            SCOPED_TRACE("after a good load of the other format");
            const NetLoadResult loaded = test.type == NetFileType::Dbc
                                             ? config->LoadLdf(folder.Write("more.ldf", ldftest::EverySectionText()).c_str())
                                             : config->LoadDbc(folder.Write("more.dbc", kDbcText).c_str());
            ASSERT_EQ(loaded, NetLoadResult::Ok) << config->GetLog();
            ExpectNetworkSave(*config, test.type, NetworkSave::RefusedByTheFile, folder, workspace);
        }
    }
}

TEST(RootFailedWorkspaceLoad, ALoadThatSucceedsOrClearLiftsTheRefusal)
{
    testsupport::TemporaryFolder folder;
    const std::string good = GoodWorkspace(folder);
    const std::string broken = good.substr(0, good.find("</Frames>"));
    const std::string workspace = folder.Write("w.xzel", broken);
    const std::string sameFile = (folder.Path() / "." / "w.xzel").string();

    Quarvel root;
    root.CreateNetConfig();
    ASSERT_FALSE(root.LoadWorkspace(workspace.c_str()));
    // The same file by another spelling of its path is refused too.
    EXPECT_FALSE(root.SaveWorkspace(sameFile.c_str()));
    EXPECT_EQ(ReadBytes(workspace), broken);
    root.Clear();
    EXPECT_TRUE(root.SaveWorkspace(workspace.c_str())) << root.GetLog();

    folder.Write("w.xzel", broken);
    root.CreateNetConfig();
    ASSERT_FALSE(root.LoadWorkspace(workspace.c_str()));
    // Mended, the file loads: the refusal is lifted without a clear.
    folder.Write("w.xzel", good);
    ASSERT_TRUE(root.LoadWorkspace(workspace.c_str())) << root.GetLog();
    EXPECT_TRUE(root.SaveWorkspace(workspace.c_str())) << root.GetLog();
}

} // namespace

namespace {

const char* const kSmallLdfText = "LIN_description_file;\n"
                                  "LIN_protocol_version = \"2.1\";\n"
                                  "LIN_language_version = \"2.1\";\n"
                                  "LIN_speed = 19.2 kbps;\n"
                                  "Nodes { Master: M, 5 ms, 0.1 ms; Slaves: S1; }\n"
                                  "Signals { A: 8, 0, S1, M; }\n"
                                  "Frames { F1: 0x10, S1, 1 { A, 0; } }\n";

const char* const kSmallDbcText = "VERSION \"1.0\"\n"
                                  "BU_: Engine Gateway\n"
                                  "BO_ 100 EngineData: 2 Engine\n"
                                  " SG_ Speed : 0|16@1+ (0.1,0) [0|6553.5] \"km/h\" Gateway\n";

// The workspace element of the name, from its start tag to the end of its end tag; empty when none.
std::string ElementText(const std::string& text, const char* start, const char* end)
{
    const size_t from = text.find(start);
    const size_t to = from == std::string::npos ? from : text.find(end, from);
    return to == std::string::npos ? std::string() : text.substr(from, to + std::strlen(end) - from);
}

} // namespace

// Cut at every byte, a workspace of an LDF and a DBC element with save notes
// leaves no write anywhere that holds a part of a cut element: every write of
// a network's text equals that of the whole element, and a workspace saved
// elsewhere holds each network element whole or not at all.
TEST(RootFailedWorkspaceLoad, NoCutAtAnyByteWritesAPartOfACutElement)
{
    testsupport::TemporaryFolder folder;
    std::string whole;
    {
        Quarvel root;
        INetConfig* config = root.CreateNetConfig();
        ASSERT_EQ(config->LoadLdf(folder.Write("net.ldf", kSmallLdfText).c_str()), NetLoadResult::Ok);
        ASSERT_EQ(config->LoadDbc(folder.Write("net.dbc", kSmallDbcText).c_str()), NetLoadResult::Ok);
        ASSERT_TRUE(root.SaveWorkspace(folder.File("made.xzel").c_str())) << root.GetLog();
        whole = Replaced(ReadBytes(folder.File("made.xzel")), "<DBC", "</DBC>",
                         "<Save_notes><Note>a made-up name</Note></Save_notes></DBC>");
    }
    ASSERT_LT(whole.find("<LDF"), whole.find("<DBC"));

    // What each write gives of the whole workspace.
    const std::string out = folder.File("out");
    std::map<NetFileType, std::string> written;
    std::string wholeDbc;
    std::string wholeLdf;
    {
        Quarvel root;
        INetConfig* config = root.CreateNetConfig();
        ASSERT_TRUE(root.LoadWorkspace(folder.Write("whole.xzel", whole).c_str())) << root.GetLog();
        for (size_t i = 0; config->GetFile(i) != nullptr; ++i) {
            ASSERT_TRUE(config->GetFile(i)->SaveAs(out.c_str()));
            written[config->GetFile(i)->GetType()] = ReadBytes(out);
        }
        ASSERT_TRUE(root.SaveWorkspace(out.c_str())) << root.GetLog();
        const std::string saved = ReadBytes(out);
        wholeDbc = ElementText(saved, "<DBC", "</DBC>");
        wholeLdf = ElementText(saved, "<LDF", "</LDF>");
    }
    ASSERT_EQ(written.size(), 2u);
    ASSERT_NE(wholeDbc.find("<Save_notes>"), std::string::npos);
    ASSERT_FALSE(wholeLdf.empty());

    const std::string cutPath = folder.File("cut.xzel");
    const std::string elsewhere = folder.File("elsewhere.xzel");
    std::vector<size_t> offsets;
    for (size_t size = 0; size < whole.size(); ++size) {
        folder.Write("cut.xzel", whole.substr(0, size));
        Quarvel root;
        INetConfig* config = root.CreateNetConfig();
        EXPECT_FALSE(root.LoadWorkspace(cutPath.c_str()));
        std::string parts;
        auto check = [&](bool saved, NetFileType type, const char* write) {
            if (saved && ReadBytes(out) != written[type]) {
                parts += std::string(" ") + write;
            }
            std::remove(out.c_str());
        };
        for (size_t i = 0; config->GetFile(i) != nullptr; ++i) {
            INetFile& file = *config->GetFile(i);
            check(file.SaveAs(out.c_str()), file.GetType(), "SaveAs");
            EXPECT_FALSE(file.Save());
        }
        for (size_t i = 0; i < config->GetDataBaseCount(); ++i) {
            INetDataBase& database = *config->GetDataBase(i);
            const bool can = database.GetProtocol() == NetProtocol::Can;
            const NetFileType type = can ? NetFileType::Dbc : NetFileType::Ldf;
            check(can ? config->SaveDataBaseAsDbc(out.c_str(), i) : config->SaveDataBaseAsLdf(out.c_str(), i), type,
                  "SaveDataBaseAs");
            check(database.Save(out.c_str()), type, "INetDataBase::Save");
            INetFile* form = can ? static_cast<INetFile*>(database.GetDbcFile()) : database.GetLdfFile();
            check(form != nullptr && form->SaveAs(out.c_str()), type, "the form's SaveAs");
        }
        if (root.SaveWorkspace(elsewhere.c_str())) {
            const std::string saved = ReadBytes(elsewhere);
            const std::string dbc = ElementText(saved, "<DBC", "</DBC>");
            const std::string ldf = ElementText(saved, "<LDF", "</LDF>");
            if ((!dbc.empty() && dbc != wholeDbc) || (!ldf.empty() && ldf != wholeLdf)) {
                parts += " SaveWorkspace";
            }
        }
        std::remove(elsewhere.c_str());
        if (!parts.empty()) {
            offsets.push_back(size);
            ADD_FAILURE() << "cut after " << size << " bytes, a part was written by" << parts << "\n"
                          << root.GetLog();
        }
        if (offsets.size() > 5) {
            break;
        }
    }
    EXPECT_TRUE(offsets.empty()) << offsets.size();
}

// Over a workspace whose load failed, every write of the root's objects is
// refused with the one line, whatever spelling of its path it is given,
// until a load of it succeeds or the root is cleared; the line reaches every
// network configuration's and diagnostic library's log, so that a host that
// made only a network configuration reads it there.
TEST(RootFailedWorkspaceLoad, EveryWriteOverTheFailedWorkspaceIsRefusedWithOneLine)
{
    testsupport::TemporaryFolder folder;
    const std::string good = GoodWorkspace(folder);
    // The DBC element stands first and is read whole; the LDF one is cut.
    ASSERT_LT(good.find("<DBC"), good.find("<LDF"));
    const std::string broken = CutAt(good, "<LDF>", "</Frames>");
    const std::string workspace = folder.Write("w.xzel", broken);
    const std::string sameFile = (folder.Path() / "." / "w.xzel").string();
    const std::string dbcPath = folder.File("net.dbc");
    const std::string ldfPath = folder.File("net.ldf");

    for (const bool withLibrary : {false, true}) {
        SCOPED_TRACE(withLibrary ? "with a diagnostic library" : "with only a network configuration");
        folder.Write("w.xzel", broken);
        Quarvel quarvel;
        IQuarvel& root = quarvel;
        INetConfig* config = root.CreateNetConfig();
        IDiagnoseLib* library = withLibrary ? root.CreateDiagnoseLib() : nullptr;
        INetConfigLdfFile* own = root.CreateNetConfigLdfFile();
        ASSERT_TRUE(own->Load(ldfPath.c_str())) << own->GetLog();
        ASSERT_FALSE(root.LoadWorkspace(workspace.c_str()));
        INetFile* dbc = KeptFile(*config, NetFileType::Dbc);
        ASSERT_NE(dbc, nullptr);
        const size_t can = NetworkOf(*config, NetFileType::Dbc);
        ASSERT_LT(can, config->GetDataBaseCount());
        INetDataBase* network = config->GetDataBase(can);

        for (const std::string& target : {workspace, sameFile}) {
            SCOPED_TRACE(target);
            const std::string line = WorkspaceRefusal(target);
            struct Write {
                const char* name;
                std::function<bool()> write;
                std::function<std::string()> log;
                const char* end;
            };
            const std::function<std::string()> configLog = [config] { return std::string(config->GetLog()); };
            std::vector<Write> writes = {
                {"SaveWorkspace", [&] { return root.SaveWorkspace(target.c_str()); }, configLog, "\n"},
                {"SaveDataBaseAsDbc", [&] { return config->SaveDataBaseAsDbc(target.c_str(), can); }, configLog,
                 "\n"},
                {"INetDataBase::Save", [&] { return network->Save(target.c_str()); }, configLog, "\n"},
                {"the whole element's SaveAs", [&] { return dbc->SaveAs(target.c_str()); },
                 [dbc] { return std::string(dbc->GetLog()); }, "\n"},
                {"the wide SaveAs", [&] { return dbc->SaveAs(Wide(target).c_str()); },
                 [dbc] { return std::string(dbc->GetLog()); }, "\n"},
                {"an LDF file object of the root", [&] { return own->SaveAs(target.c_str()); },
                 [own] { return std::string(own->GetLog()); }, "\r\n"},
            };
            if (library != nullptr) {
                writes.push_back({"SaveAll", [&] { return library->SaveAll(target.c_str()); },
                                  [library] { return std::string(library->GetLog()); }, "\n"});
                writes.push_back({"SaveWorkspace, the library's log", [&] { return root.SaveWorkspace(target.c_str()); },
                                  [library] { return std::string(library->GetLog()); }, "\n"});
            }
            for (const Write& write : writes) {
                SCOPED_TRACE(write.name);
                const std::string before = write.log();
                EXPECT_FALSE(write.write());
                const std::string after = write.log();
                ASSERT_GE(after.size(), before.size());
                EXPECT_EQ(after.substr(0, before.size()), before);
                const std::string added = after.substr(before.size());
                EXPECT_EQ(added.substr(added.find_first_not_of("\r\n")), line + write.end);
                EXPECT_EQ(ReadBytes(workspace), broken);
            }
        }
        // Elsewhere, each writes.
        EXPECT_TRUE(dbc->SaveAs(folder.File("n.dbc").c_str())) << dbc->GetLog();
        EXPECT_TRUE(own->SaveAs(folder.File("n.ldf").c_str())) << own->GetLog();
        if (library != nullptr) {
            EXPECT_TRUE(library->SaveAll(folder.File("all.xml").c_str())) << library->GetLog();
        }

        // Mended, the file loads and every write over it is allowed again.
        folder.Write("w.xzel", good);
        ASSERT_TRUE(root.LoadWorkspace(workspace.c_str())) << quarvel.GetLog();
        EXPECT_TRUE(dbc->SaveAs(workspace.c_str())) << dbc->GetLog();
        EXPECT_TRUE(root.SaveWorkspace(workspace.c_str())) << quarvel.GetLog();

        // Cleared, the root forgets the failed load.
        folder.Write("w.xzel", broken);
        INetConfig* again = root.CreateNetConfig();
        ASSERT_FALSE(root.LoadWorkspace(workspace.c_str()));
        ASSERT_FALSE(root.SaveWorkspace(workspace.c_str()));
        EXPECT_NE(std::string(again->GetLog()).find(WorkspaceRefusal(workspace)), std::string::npos);
        root.Clear();
        INetConfigDbcFile* fresh = root.CreateNetConfigDbcFile();
        ASSERT_TRUE(fresh->Load(dbcPath.c_str()));
        EXPECT_TRUE(fresh->SaveAs(workspace.c_str())) << fresh->GetLog();
    }
}
