// The window's show of the longest message the library encodes (offscreen,
// shown): a CANdela request of a 16-bit count and 43,690 items of 24 bytes,
// 1,048,563 bytes, 3.1 million characters in its message line. Each run
// clicks a functional class, then the service (its press makes the item
// current, its release clicks it), and reports the wall time of that click
// and the process's peak memory. A last click on the request set to 43,691
// items, past the bound, shows an empty message line.
//
//   bench_diag_message_line [RUNS]   RUNS clicks on the service (5)
#include "TestWindow.h"

#include "quarvel/IDiagnoseLib.h"
#include "quarvel/IECU.h"
#include "quarvel/IFunctionalClass.h"
#include "quarvel/IParam.h"
#include "quarvel/IUDSFunction.h"
#include "quarvel/IUDSService.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

std::string Name(const std::string& text)
{
    return "<NAME><TUV xml:lang='de-DE'>" + text + "</TUV></NAME>";
}

// One ECU, one service whose request is 0x22, the count "n" and the list.
std::string Document()
{
    const std::string item = "<CONSTCOMP bl='192' v='7'>" + Name("item") + "</CONSTCOMP>";
    return "<?xml version='1.0'?><CANDELA dtdvers='2.0.5'><ECUDOC><DATATYPES/><PROTOCOLSERVICES><PROTOCOLSERVICE id='ps'><REQ>"
           "<CONSTCOMP bl='8' v='34'>" + Name("sid") + "</CONSTCOMP>"
           "<SIMPLEPROXYCOMP id='n' dest='any' minbl='16' maxbl='16'>" + Name("n") + "</SIMPLEPROXYCOMP>"
           "<NUMITERCOMP id='l' must='1' selref='n' selbm='4294967295'>" + Name("list") + item +
           "</NUMITERCOMP></REQ></PROTOCOLSERVICE></PROTOCOLSERVICES><DCLTMPLS><DCLSRVTMPL id='tm' tmplref='ps'/>"
           "</DCLTMPLS><ECU id='ecu'>" + Name("Ecu") + "<VAR>" + Name("Var") + "<DIAGINST>" + Name("svc") +
           "<SERVICE tmplref='tm'>" + Name("rq") + "</SERVICE></DIAGINST></VAR></ECU></ECUDOC></CANDELA>";
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

QTreeWidgetItem* FirstLeaf(QTreeWidgetItem* item)
{
    while (item != nullptr && item->childCount() > 0) {
        item = item->child(0);
    }
    return item;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir folder;
    const std::string path = QDir(folder.path()).filePath(QStringLiteral("long.cdd")).toStdString();
    std::ofstream(path) << Document();

    KVO::SetLibraryFolder(KVO_PROGRAM_FOLDER);
    TestWindow window(nullptr, KVO::WindowMode, nullptr);
    IDiagnoseLib* library = window.GetDiagnoseLib();
    if (library == nullptr || !library->LoadCandelaFile(path.c_str(), true)) {
        std::fprintf(stderr, "cannot load %s\n", path.c_str());
        return 1;
    }
    IUDSFunction* request = library->GetEcu(0)->GetFunctionalClass(0)->GetService(0)->GetRequest(0);
    request->FindParamByName("n")->SetValueStr("43690");
    window.BuildUdsMainTree(true);
    Ui::KVOClass& form = KvoTestAccess::Form(window);
    form.tabWidget->setCurrentIndex(KVO::TabUds);
    window.show();
    QApplication::processEvents();
    QTreeWidget* tree = form.treeWidget_Main;
    QTreeWidgetItem* service = FirstLeaf(tree->topLevelItem(0));
    QTreeWidgetItem* functionalClass = service != nullptr ? service->parent() : nullptr;
    if (functionalClass == nullptr) {
        std::fprintf(stderr, "no service in the tree\n");
        return 1;
    }
    // As a click does: its press makes the item current and presses it, its
    // release clicks it.
    const auto click = [&](QTreeWidgetItem* item) {
        const Clock::time_point start = Clock::now();
        tree->setCurrentItem(item);
        emit tree->itemPressed(item, 0);
        QApplication::processEvents();
        emit tree->itemClicked(item, 0);
        QApplication::processEvents();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        click(functionalClass);
        times.push_back(click(service));
    }
    std::sort(times.begin(), times.end());
    std::printf("show of %d characters: median %.3f s, fastest %.3f s, slowest %.3f s; peak memory %.0f MB\n",
                form.lineEdit_Req->text().size(), times[times.size() / 2], times.front(), times.back(),
                PeakMegabytes());
    request->FindParamByName("n")->SetValueStr("43691");
    click(functionalClass);
    const double past = click(service);
    std::printf("43,691 items: %.3f s, message line of %d characters\n", past, form.lineEdit_Req->text().size());
    return 0;
}
