// The network file-format table: look-ups, and a format that exists only as a
// row, which NetConfig loads, saves, dumps and stores in a workspace without
// knowing it.
#include "netmodel/NetFileFormats.h"

#include "core/NetFileFormatTable.h"
#include "netmodel/NetConfig.h"
#include "support/NetFileConformance.h"
#include "support/TemporaryFolder.h"
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

using TempFolder = testsupport::TemporaryFolder;

TEST(NetFileFormatsTable, LooksUpByTypeProtocolAndElement)
{
    const NetFileFormats& formats = StandardNetFileFormats();
    struct Case {
        NetFileType type;
        const char* name;
        const char* element; // null: not stored in workspace files
        NetProtocol protocol;
        bool kept;
    };
    const Case cases[] = {
        {NetFileType::Ldf, "LDF", "LDF", NetProtocol::Lin, true},
        {NetFileType::Dbc, "DBC", "DBC", NetProtocol::Can, true},
        {NetFileType::Arxml, "ARXML", nullptr, NetProtocol::None, false},
    };
    // The sizes must match before the loop runs, since it uses one index for both the cases and
    // the rows; a row added to the table without a case stops the test here.
    ASSERT_EQ(formats.Rows().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const NetFileFormat* row = formats.Of(c.type);
        ASSERT_NE(row, nullptr) << c.name;
        // Compares addresses, not contents: Of has to return a pointer into the stored rows, and
        // the cases have to stand in the table's order.
        EXPECT_EQ(&formats.Rows()[i], row) << c.name << ": table order";
        EXPECT_STREQ(row->name, c.name);
        EXPECT_EQ(row->protocol, c.protocol) << c.name;
        EXPECT_EQ(row->keptAfterLoad, c.kept) << c.name;
        // Stops the test on a null pointer, because the next line calls through it.
        ASSERT_NE(row->create, nullptr) << c.name;
        EXPECT_EQ(row->create()->GetType(), c.type) << c.name;
        // A format without an element also has no protocol here, so neither look-up can lead back
        // to its row; the checks after the loop cover what they return instead.
        if (c.element == nullptr) {
            EXPECT_EQ(row->elementName, nullptr) << c.name;
        } else {
            EXPECT_STREQ(row->elementName, c.element);
            EXPECT_EQ(formats.ForElement(c.element), row) << c.name;
            EXPECT_EQ(formats.ForProtocol(c.protocol), row) << c.name;
        }
    }
    // The ARXML row itself carries None, yet asking for None must give null and not that row.
    EXPECT_EQ(formats.ForProtocol(NetProtocol::None), nullptr);
    EXPECT_EQ(formats.ForProtocol(NetProtocol::Ethernet), nullptr);
    // ARXML is the name of a row but not its element name, and the lower-case "dbc" shows that
    // element names are matched with case.
    EXPECT_EQ(formats.ForElement("ARXML"), nullptr);
    EXPECT_EQ(formats.ForElement("dbc"), nullptr);
}

TEST(NetFileFormatsTable, ARowOfATypeAlreadyPresentReplacesIt)
{
    NetFileFormat first;
    first.type = NetFileType::Dbc;
    first.name = "first";
    NetFileFormat other;
    other.type = NetFileType::Arxml;
    // The copy keeps the type Dbc and differs only in its name, so adding it collides with the row
    // at index 0. The new row takes that place: the count stays 2 and the Arxml row is not
    // displaced.
    NetFileFormat second = first;
    second.name = "second";
    NetFileFormats formats{first, other};
    formats.Add(second);
    ASSERT_EQ(formats.Rows().size(), 2u);
    EXPECT_STREQ(formats.Rows()[0].name, "second");
    EXPECT_EQ(formats.Of(NetFileType::Ldf), nullptr);
}

TEST(NetFileFormatsTable, ProtocolNouns)
{
    EXPECT_STREQ(NetProtocolNoun(NetProtocol::Can), "a CAN");
    EXPECT_STREQ(NetProtocolNoun(NetProtocol::Lin), "a LIN");
    EXPECT_STREQ(NetProtocolNoun(NetProtocol::Ethernet), "an Ethernet");
    EXPECT_STREQ(NetProtocolNoun(NetProtocol::None), "");
    // A protocol without a noun gives an empty string, not null; FlexRay is such a case although
    // the row below uses it.
    EXPECT_STREQ(NetProtocolNoun(NetProtocol::FlexRay), "");
}

// ---- A format that is nothing but its row -----------------------------------

// Its files are text files: "ok", "unresolved" or anything else (a failure
// with status 7); a missing file has status 5.
class TinyFile final : public INetFile {
public:
    void Clear() override
    {
        log_.clear();
        text_.clear();
        // Zero is the state before a load; Load itself sets only 1, 2, 5 or 7.
        status_ = 0;
        path_.clear();
    }
    const char* GetLog() const override { return log_.c_str(); }
    const char* Dump() override { return text_.c_str(); }
    // Narrows the path one character at a time, so it suits only paths whose characters fit a
    // char; the path must not be null, as its length is taken first.
    bool Load(const wchar_t* path) override { return Load(std::string(path, path + std::wcslen(path)).c_str()); }
    bool Load(const char* path) override
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            status_ = 5;
            log_ = "cannot open\n";
            return false;
        }
        text_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // "ok" gives 1 and "unresolved" gives 2, and both count as loaded. Other text gives 7 and
        // a false result, as does an empty file, because its text equals neither word.
        status_ = text_ == "ok" ? 1 : text_ == "unresolved" ? 2 : 7;
        log_ = "read " + text_ + "\n";
        return status_ <= 2;
    }
    // Only the SaveAs with a narrow path writes; the other two ways of saving report failure.
    bool Save() override { return false; }
    bool SaveAs(const wchar_t*) override { return false; }
    bool SaveAs(const char* path) override
    {
        std::ofstream out(path, std::ios::binary);
        out << text_;
        return static_cast<bool>(out);
    }
    const wchar_t* GetPath() const override { return path_.c_str(); }
    void SetPath(const wchar_t* path) override { path_ = path != nullptr ? path : L""; }
    const char* GetVersion() const override { return "0"; }
    // The same type as in TinyFileFormat, which is how LoadLdf and SaveDataBaseAsLdf of NetConfig
    // come to use this class.
    NetFileType GetType() const override { return NetFileType::Ldf; }

    // The text and the status are public because the functions of the row read and set them
    // directly.
    std::string text_;
    int status_ = 0;

private:
    std::string log_;
    std::wstring path_;
};

NetLoadResult TinyFailure(const INetFile& file)
{
    // Singles out status 5; any other status becomes UndefinedTag, so the answer has a meaning
    // only after a load that returned false.
    return AsFormatFile<TinyFile>(file)->status_ == 5 ? NetLoadResult::FileNotOpened : NetLoadResult::UndefinedTag;
}

bool TinyUnresolved(const INetFile& file)
{
    return AsFormatFile<TinyFile>(file)->status_ == 2;
}

NetLoadResult TinyToNet(NetConfig& config, INetFile& file)
{
    std::unique_ptr<NetDataBase> database = config.NewDataBase();
    // The text of the file becomes the network's name, so a file holding "ok" gives a network
    // named "ok". The tests use this to follow the content through loading and restoring.
    database->SetName(AsFormatFile<TinyFile>(file)->text_);
    database->SetProtocol(NetProtocol::FlexRay);
    database->SetSourceFile(&file);
    // Ownership passes to the config here and the local pointer is empty afterwards, so the name,
    // protocol and source file are set before.
    config.AddDataBase(std::move(database));
    return NetLoadResult::Ok;
}

std::unique_ptr<NanoXML> TinyWrite(const INetFile& file)
{
    auto element = std::make_unique<NanoXML>();
    element->name = "TINY";
    // Only the text goes into the element. The status, log and path are not stored, so a file
    // filled by TinyRead has the text alone.
    element->text = AsFormatFile<TinyFile>(file)->text_;
    return element;
}

bool TinyRead(INetFile& file, const NanoXML& element)
{
    AsFormatFile<TinyFile>(file)->text_ = element.GetText();
    return true;
}

std::string TinyDump(INetFile& file)
{
    return "tiny " + AsFormatFile<TinyFile>(file)->text_;
}

NetFileFormat TinyFileFormat()
{
    NetFileFormat format;
    // Takes the type Ldf while the element name and the protocol are its own, which shows whether
    // code goes by the row or assumes a real LDF file.
    format.type = NetFileType::Ldf;
    format.name = "TINY";
    format.elementName = "TINY";
    format.protocol = NetProtocol::FlexRay;
    format.create = &CreateFormatFile<TinyFile>;
    format.failedLoadResult = &TinyFailure;
    format.leftUnresolvedReferences = &TinyUnresolved;
    format.toNet = &TinyToNet;
    format.writeXml = &TinyWrite;
    format.readXml = &TinyRead;
    format.dump = &TinyDump;
    return format;
}

class RowOnlyFormat : public ::testing::Test {
protected:
    std::string Write(const char* name, const std::string& text) const
    {
        const std::string path = folder.File(name);
        // The unnamed stream is closed at the end of this statement, so the content is written out
        // before the caller gets the path and loads it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Members are built in this order and destroyed in reverse: config receives the address of
    // formats, so formats must come before it.
    TempFolder folder;
    const NetFileFormats formats{TinyFileFormat()};
    NetConfig config{&formats};
};

TEST_F(RowOnlyFormat, LoadsGiveTheResultsOfTheRow)
{
    struct Case {
        const char* name;
        const char* text; // null: no file
        NetLoadResult result;
        size_t databases;
    };
    const Case cases[] = {
        {"read", "ok", NetLoadResult::Ok, 1},
        {"unresolved", "unresolved", NetLoadResult::OkWithUnresolvedReferences, 1},
        {"bad", "bad", NetLoadResult::UndefinedTag, 0},
        {"missing", nullptr, NetLoadResult::FileNotOpened, 0},
    };
    for (const Case& c : cases) {
        // A new config for each case keeps the counts of networks and files from adding up across
        // cases.
        NetConfig fresh(&formats);
        const std::string path = c.text != nullptr ? Write(c.name, c.text) : folder.File(c.name);
        EXPECT_EQ(fresh.LoadLdf(path.c_str()), c.result) << c.name;
        EXPECT_EQ(fresh.GetDataBaseCount(), c.databases) << c.name;
        EXPECT_EQ(fresh.GetLdfFileCount(), 1u) << c.name << ": kept, failed or not";
        EXPECT_STREQ(fresh.GetLog(), fresh.GetFile(0)->GetLog()) << c.name;
    }
    // The table has a row for Ldf only, so loading as DBC fails even though the file exists and
    // holds valid text.
    EXPECT_EQ(config.LoadDbc(Write("x", "ok").c_str()), NetLoadResult::Failed);
    EXPECT_STREQ(config.GetLog(), "ERROR: No file format of type 1 is known.\n");
}

TEST_F(RowOnlyFormat, SavesDumpsAndStoresThroughTheRow)
{
    ASSERT_EQ(config.LoadLdf(Write("net", "ok").c_str()), NetLoadResult::Ok);
    EXPECT_STREQ(config.DumpLastDataBase(), "tiny ok");
    const std::string saved = folder.File("saved");
    // Index 0 is the network just loaded. It is saved once through the config and once through the
    // network itself, to the same path.
    EXPECT_TRUE(config.SaveDataBaseAsLdf(saved.c_str(), 0));
    EXPECT_TRUE(config.GetDataBase(0)->Save(saved.c_str()));
    // The row's protocol is FlexRay, so the file is its form but not an LDF file.
    EXPECT_EQ(config.GetDataBase(0)->GetLdfFile(), nullptr);

    std::unique_ptr<NanoXML> element = config.WriteXml();
    ASSERT_EQ(element->GetChildCount(), 1u);
    EXPECT_EQ(element->GetChild(0, false)->GetName(), "TINY");
    EXPECT_EQ(element->GetChild(0, false)->GetText(), "ok");

    // The second config starts empty and shares only the format table, so the name and protocol
    // checked below can come only from the element and the row.
    NetConfig restored(&formats);
    EXPECT_TRUE(restored.ReadXml(element.get()));
    ASSERT_EQ(restored.GetDataBaseCount(), 1u);
    EXPECT_STREQ(restored.GetDataBase(0)->GetName(), "ok");
    EXPECT_EQ(restored.GetDataBase(0)->GetProtocol(), NetProtocol::FlexRay);
}

TEST_F(RowOnlyFormat, NetworksOfOtherProtocolsNameTheStoredOnes)
{
    std::unique_ptr<NetDataBase> can = config.NewDataBase();
    can->SetName("Bus");
    // The single row stores FlexRay, so no row can hold a CAN network: writing XML warns and
    // leaves it out, and saving refuses.
    can->SetProtocol(NetProtocol::Can);
    config.AddDataBase(std::move(can));
    std::string lines;
    config.WriteXml(&lines);
    EXPECT_EQ(lines, "Warning: Network \"Bus\" is a CAN network; workspace files cannot hold it and it was not "
                     "saved.\n");
    EXPECT_FALSE(config.SaveDataBaseAsLdf(folder.File("never").c_str(), 0));
    // Searches for the message instead of comparing the whole log, which leaves room for other
    // lines.
    EXPECT_NE(std::string(config.GetLog()).find("ERROR: Network \"Bus\" is not a network of TINY and cannot be "
                                                "saved as TINY.\n"),
              std::string::npos)
        << config.GetLog();
}

// The row-only format in the conformance suite, with the checks that need a
// model comparison switched off (its traits then define no Differences).
struct TinyConformance {
    using File = TinyFile;
    static constexpr NetLoadResult kMissingFileResult = NetLoadResult::FileNotOpened;
    // An empty file opens, so its status is 7 and not 5, and TinyFailure turns that into
    // UndefinedTag.
    static constexpr NetLoadResult kEmptyFileResult = NetLoadResult::UndefinedTag;
    static constexpr NetFileChecks kChecks =
        NetFileChecks::MissingFile | NetFileChecks::EmptyFile | NetFileChecks::TruncatedPrefixes;

    static NetFileFormat Format() { return TinyFileFormat(); }
    static NetLoadResult LoadInto(NetConfig& config, const char* path) { return config.LoadLdf(path); }
    static std::string Fixture() { return "ok"; }
    static void CheckPrefix(File& file, bool loaded, const std::string& prefix)
    {
        // The shorter prefixes of the fixture are "" and "o", which both give status 7; only the
        // whole "ok" gives 1. Status 2 cannot occur, as no prefix of "ok" reads "unresolved".
        EXPECT_EQ(file.status_, prefix == "ok" ? 1 : 7) << prefix;
        EXPECT_EQ(loaded, prefix == "ok") << prefix;
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(RowOnly, NetFileConformance, ::testing::Types<TinyConformance>);

} // namespace
