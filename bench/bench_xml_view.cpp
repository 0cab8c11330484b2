// The Extended View of the main window (offscreen, shown) on generated ARXML
// files of about 2, 10 and 100 MB (gen_arxml.py; the 100 MB file holds about
// 1.6 million elements). Each run opens the file in a fresh window, parses
// the view's document and builds the tree; the times are the medians of the
// runs. The inputs are generated into the temporary folder at the first run
// and never committed.
//
//   bench_xml_view [RUNS]           the three generated files, RUNS runs each (3)
//   bench_xml_view --file PATH [RUNS]  one file of yours
//
// "parse" is the document of the views made from the file; "tree" runs from
// the switch to the Extended View tab until its whole tree is in place; "tab"
// is both; "first items" runs from the switch until the tab shows items and
// takes input. "longest step" is the longest time the window went without taking
// input while the tree was built: the tab switch, or one pass of the event
// loop.
#include "TestWindow.h"

#include "util/Platform.h"

#include <QApplication>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// The file gen_arxml.py makes for this size; empty when it cannot be made.
std::string GeneratedArxmlFile(int megabytes)
{
    const fs::path path = fs::temp_directory_path() / ("quarvel_bench_view_" + std::to_string(megabytes) + "mb.arxml");
    std::error_code error;
    if (fs::exists(path, error) && fs::file_size(path, error) > 0) {
        return path.string();
    }
    const std::string command = "python3 \"" QUARVEL_BENCH_GENERATORS "/gen_arxml.py\" --size-mb " +
                                std::to_string(megabytes) + " -o \"" + path.string() + "\" >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        return {};
    }
    return path.string();
}

struct RunTimes {
    double parse = 0;
    double first = 0;
    double tree = 0;
    double longestStep = 0;
    size_t items = 0;
};

size_t CountItems(QTreeWidgetItem* item)
{
    size_t count = 1;
    for (int i = 0; i < item->childCount(); ++i) {
        count += CountItems(item->child(i));
    }
    return count;
}

bool RunOnce(const std::string& path, RunTimes& times)
{
    TestWindow window(nullptr, KVO::WindowMode, nullptr);
    window.resize(1600, 900);
    window.show();
    QApplication::processEvents();
    if (!window.LoadFile(path, 1, 1, true, nullptr)) {
        std::fprintf(stderr, "cannot load %s\n", path.c_str());
        return false;
    }
    QApplication::processEvents();
    Ui::KVOClass& form = KvoTestAccess::Form(window);
    QTreeWidget* tree = form.treeWidget_Extended;

    const Clock::time_point parseStart = Clock::now();
    window.PrepareDocumentRoot();
    const Clock::time_point treeStart = Clock::now();
    form.tabWidget->setCurrentIndex(KVO::TabExtended);
    // Input waits while the switch or one pass of the event loop runs.
    double longest = Seconds(treeStart, Clock::now());
    double first = tree->topLevelItemCount() != 0 ? longest : -1;
    // The tree is in place once every element has its item: a build counts
    // its start element and each descendant, one more than its total.
    while (tree->topLevelItemCount() == 0 || window.ExpertBuildCount() <= window.ExpertBuildTotal()) {
        const Clock::time_point passStart = Clock::now();
        QApplication::processEvents();
        const Clock::time_point passEnd = Clock::now();
        longest = std::max(longest, Seconds(passStart, passEnd));
        if (first < 0 && tree->topLevelItemCount() != 0) {
            first = Seconds(treeStart, passEnd);
        }
    }
    const Clock::time_point treeEnd = Clock::now();
    QApplication::processEvents();
    times.parse = Seconds(parseStart, treeStart);
    times.first = first;
    times.tree = Seconds(treeStart, treeEnd);
    times.longestStep = longest;
    times.items = CountItems(tree->topLevelItem(0));
    return true;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

bool Measure(const std::string& label, const std::string& path, int runs)
{
    std::vector<double> parse;
    std::vector<double> first;
    std::vector<double> tree;
    std::vector<double> tab;
    std::vector<double> steps;
    size_t items = 0;
    for (int run = 0; run < runs; ++run) {
        RunTimes times;
        if (!RunOnce(path, times)) {
            return false;
        }
        parse.push_back(times.parse);
        first.push_back(times.first);
        tree.push_back(times.tree);
        tab.push_back(times.parse + times.tree);
        steps.push_back(times.longestStep);
        items = times.items;
    }
    std::printf("%-8s %9zu items  parse %6.2f s  first items %6.2f s  tree %6.2f s  tab %6.2f s  longest step %5.2f s"
                "  (median of %d)\n",
        label.c_str(), items, Median(parse), Median(first), Median(tree), Median(tab), Median(steps), runs);
    std::fflush(stdout);
    return true;
}

} // namespace

// The offscreen platform's notes on window hints say nothing about the view.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (!message.contains(QStringLiteral("propagateSizeHints")) && !message.contains(QStringLiteral("XDG_RUNTIME_DIR"))) {
        std::fprintf(stderr, "%s%s\n", type == QtWarningMsg ? "warning: " : "", qPrintable(message));
    }
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    QApplication application(argc, argv);
    KVO::SetLibraryFolder(KVO_PROGRAM_FOLDER);

    int runs = 3;
    if (argc >= 3 && std::strcmp(argv[1], "--file") == 0) {
        if (argc >= 4) {
            runs = std::max(1, std::atoi(argv[3]));
        }
        return Measure(fs::path(argv[2]).filename().string(), argv[2], runs) ? 0 : 1;
    }
    if (argc >= 2) {
        runs = std::max(1, std::atoi(argv[1]));
    }
    for (int megabytes : {2, 10, 100}) {
        const std::string path = GeneratedArxmlFile(megabytes);
        if (path.empty()) {
            std::fprintf(stderr, "cannot generate the input (python3 and gen_arxml.py are needed)\n");
            return 1;
        }
        if (!Measure(std::to_string(megabytes) + " MB", path, runs)) {
            return 1;
        }
    }
    return 0;
}
