// Every DBC, ARXML and LDF file of the shared corpus that the container
// loads builds a network tree whose "Pdu: " and "Signal: " items are the
// networks' messages and the signals they carry. One case per file. The CAN
// messages an independent reader reads from the ARXML files
// (expect/arxml-messages.tsv) each stand under their network's "PDUs (all)".
#include "TestWindow.h"

#include "../support/CorpusFiles.h"

#include "quarvel/INetConfig.h"
#include "quarvel/INetDataBase.h"
#include "quarvel/INetMessage.h"
#include "views/NetTreeRows.h"

#include <QTreeWidget>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Counts the items below item whose text begins with prefix.
int CountItems(const QTreeWidgetItem* item, const QString& prefix)
{
    int count = item->text(0).startsWith(prefix) ? 1 : 0;
    for (int i = 0; i < item->childCount(); ++i) {
        count += CountItems(item->child(i), prefix);
    }
    return count;
}

// A CAN identifier as the networks keep it: the extended flag in bit 31.
using CanId = uint64_t;

// The identifiers of the table's messages by path below the ARXML folder.
std::map<std::string, std::vector<CanId>> IndependentMessages()
{
    std::map<std::string, std::vector<CanId>> messages;
    std::ifstream in(std::filesystem::path(QUARVEL_CORPUS_DIR).parent_path() / "expect" / "arxml-messages.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::stringstream fields(line);
        std::string file;
        std::string id;
        std::string extended;
        std::getline(fields, file, '\t');
        std::getline(fields, id, '\t');
        std::getline(fields, extended, '\t');
        const CanId value = std::stoull(id) | (extended == "1" ? 0x80000000u : 0u);
        messages[std::filesystem::path(file).lexically_relative("arxml").generic_string()].push_back(value);
    }
    return messages;
}

} // namespace

class NetCorpusTest : public QObject, public WindowTestBase {
    Q_OBJECT

private slots:
    void init() { QVERIFY(SetUpFolder()); }
    void cleanup() { TearDownFolder(); }

    void corpusTree_data();
    void corpusTree();
    void independentMessagesUnderTheirNetwork_data();
    void independentMessagesUnderTheirNetwork();
};

void NetCorpusTest::corpusTree_data()
{
    QTest::addColumn<QString>("path");
    for (const auto& [kind, extension] : {std::pair<std::string, std::string>{"dbc", ".dbc"}, {"arxml", ".arxml"},
             {"ldf", ".ldf"}}) {
        for (const std::string& file : corpus::FindFiles(kind, extension)) {
            QTest::newRow((kind + "/" + corpus::CaseName(kind, file)).c_str()) << QString::fromStdString(file);
        }
    }
}

void NetCorpusTest::corpusTree()
{
    QFETCH(QString, path);
    if (path.isEmpty()) {
        QSKIP("The shared corpus is absent");
    }
    auto window = MakeWindow();
    INetConfig* config = window->GetNetConfig();
    const std::string file = Bytes(path);
    const QString extension = QFileInfo(path).suffix().toLower();
    const NetLoadResult code = extension == "dbc" ? config->LoadDbc(file.c_str())
                               : extension == "ldf" ? config->LoadLdf(file.c_str())
                                                    : config->LoadArxml(file.c_str());
    // Every LDF file of the corpus loads; of the other formats, a file that
    // does not is not shown.
    if (extension == "ldf") {
        QVERIFY2(config->GetDataBaseCount() > 0,
            qPrintable(QStringLiteral("Not loaded, code %1").arg(static_cast<int>(code))));
    }
    if (config->GetDataBaseCount() == 0) {
        QSKIP(qPrintable(QStringLiteral("Not loaded, code %1").arg(static_cast<int>(code))));
    }
    window->BuildNetworkTree();
    size_t messages = 0;
    size_t signalCount = 0;
    for (size_t i = 0; i < config->GetDataBaseCount(); ++i) {
        const INetDataBase* dataBase = config->GetDataBase(i);
        messages += dataBase->GetMessageCount();
        // What the messages carry: a LIN network also lists unmapped signals,
        // and a signal may sit in more than one frame.
        for (size_t j = 0; j < dataBase->GetMessageCount(); ++j) {
            signalCount += dataBase->GetMessage(j)->GetSignalCount();
        }
    }
    QTreeWidgetItem* root = KvoTestAccess::Form(*window).treeWidget_NetCfg->topLevelItem(0);
    QCOMPARE(static_cast<size_t>(CountItems(root, QStringLiteral("Pdu: "))), messages);
    QCOMPARE(static_cast<size_t>(CountItems(root, QStringLiteral("Signal: "))), signalCount);
}

void NetCorpusTest::independentMessagesUnderTheirNetwork_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<quint64>>("ids");
    for (const auto& [file, ids] : IndependentMessages()) {
        QTest::newRow(file.c_str()) << QString::fromStdString(file) << QList<quint64>(ids.begin(), ids.end());
    }
    if (IndependentMessages().empty()) {
        QTest::newRow("TableAbsent") << QString() << QList<quint64>();
    }
}

void NetCorpusTest::independentMessagesUnderTheirNetwork()
{
    QFETCH(QString, file);
    QFETCH(QList<quint64>, ids);
    const std::filesystem::path path = corpus::Folder("arxml") / file.toStdString();
    if (file.isEmpty() || !std::filesystem::is_regular_file(path)) {
        QSKIP("The shared corpus or the independent reader's table is absent");
    }
    auto window = MakeWindow();
    INetConfig* config = window->GetNetConfig();
    QCOMPARE(config->LoadArxml(path.string().c_str()), NetLoadResult::Ok);
    const NetTree tree = NetTreeRows::Build(config);
    for (const quint64 id : ids) {
        // The row of the network's message of that identifier, and the rows above it.
        bool shown = false;
        for (const NetTreeRow& row : tree.rows) {
            if (row.kind != NetTreeItemKind::Message || row.index == NetTreeRow::NoIndex) {
                continue;
            }
            const INetMessage* message = tree.references[row.index].Get<INetMessage>();
            if (message == nullptr || message->GetId() != id) {
                continue;
            }
            const NetTreeRow& list = tree.rows[row.parent];
            const NetTreeRow& network = tree.rows[list.parent];
            QCOMPARE(list.kind, NetTreeItemKind::AllMessages);
            QCOMPARE(network.kind, NetTreeItemKind::Network);
            const INetDataBase* database = tree.references[network.index].Get<INetDataBase>();
            QVERIFY(database != nullptr);
            bool owned = false;
            for (size_t m = 0; m < database->GetMessageCount(); ++m) {
                owned = owned || database->GetMessage(m) == message;
            }
            QVERIFY2(owned, qPrintable(QStringLiteral("message %1 under another network").arg(id)));
            shown = true;
        }
        QVERIFY2(shown, qPrintable(QStringLiteral("no row of the message %1").arg(id)));
    }
}

QTEST_MAIN(NetCorpusTest)
#include "NetCorpusTest.moc"
