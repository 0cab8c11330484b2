// Every DBC, ARXML and LDF file of the shared corpus that the container
// loads builds a network tree whose "Pdu: " and "Signal: " items are the
// networks' messages and the signals they carry. One case per file.
#include "TestWindow.h"

#include "../support/CorpusFiles.h"

#include "quarvel/INetConfig.h"
#include "quarvel/INetDataBase.h"
#include "quarvel/INetMessage.h"

#include <QTreeWidget>
#include <QtTest>

#include <string>
#include <utility>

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

} // namespace

class NetCorpusTest : public QObject, public WindowTestBase {
    Q_OBJECT

private slots:
    void init() { QVERIFY(SetUpFolder()); }
    void cleanup() { TearDownFolder(); }

    void corpusTree_data();
    void corpusTree();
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

QTEST_MAIN(NetCorpusTest)
#include "NetCorpusTest.moc"
