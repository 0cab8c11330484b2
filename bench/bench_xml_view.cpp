// The XML views of the main window (offscreen, shown) on generated ARXML
// files of about 2, 10 and 100 MB (gen_arxml.py; the 100 MB file holds about
// 1.6 million elements). Each run opens the file in a fresh window through
// File > Open, switches to the Extended View tab, which parses the views'
// document and builds the tree, runs the event loop until the whole tree is
// in place, then switches to the AUTOSAR View tab and waits for its tree.
// Each file is measured first in a fresh process of its own (one run: the
// first build of a process, with the allocator, the caches and the pages
// still cold) and then RUNS times in this process (the medians). The inputs
// are generated into the temporary folder at the first run and never
// committed.
//
//   bench_xml_view [RUNS]           the three generated files, RUNS runs each (3)
//   bench_xml_view --file PATH [RUNS]  one file of yours
//   bench_xml_view --once PATH      one run in this process, figures on one line
//   bench_xml_view --autosar-at-once ...  the AUTOSAR View built in one call
//   bench_xml_view --small-pages ...  without the huge pages the views ask
//                                    for behind the heap (HeapHugePages)
//
// The Extended View's times run from the switch to its tab: "tab shows"
// until the switch returns and the window can paint the tab; "first items"
// until the tab shows items; "tab" until the whole tree is in place (the
// parse included). "longest step" is the longest time the window went
// without taking input meanwhile: the switch, or one pass of the event loop.
// "open" is File > Open with the views rebuilt, "open step" the longest time
// the window's thread went without handling events meanwhile; "AUTOSAR" the
// switch to that tab until its tree is in place, "AUTOSAR step" its longest
// step. "page faults" are the process's minor page faults during the
// Extended View's parse and build (memory the process touches first).
#include "TestWindow.h"

#include <QApplication>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

// --autosar-at-once: the AUTOSAR View is built in one call, as it once was.
bool autosarAtOnce = false;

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

// The longest time the window's thread went without handling events (a
// timer of 1 ms tells when it does), from Start until Stop.
class GapWatch {
public:
    GapWatch()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this]() { Tick(); });
    }
    void Start()
    {
        longest_ = 0;
        last_ = Clock::now();
        timer_.start();
    }
    double Stop()
    {
        Tick();
        timer_.stop();
        return longest_;
    }

private:
    void Tick()
    {
        const Clock::time_point now = Clock::now();
        longest_ = std::max(longest_, Seconds(last_, now));
        last_ = now;
    }
    QTimer timer_;
    Clock::time_point last_;
    double longest_ = 0;
};

// Minor page faults of the process so far.
long PageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

struct RunTimes {
    double open = 0;
    double openStep = 0;
    double shown = 0;
    double first = 0;
    double tree = 0;
    double longestStep = 0;
    double autosar = 0;
    double autosarStep = 0;
    size_t items = 0;
    long extendedFaults = 0; // minor page faults from the switch to the Extended View to its whole tree
};

// Runs the event loop until done, as the window's own loop would; the
// longest pass (or the given longest so far) is returned.
template <typename Done>
double RunEventsUntil(Done done, double longest, KVO& window)
{
    while (!done()) {
        const Clock::time_point passStart = Clock::now();
        QApplication::processEvents();
        longest = std::max(longest, Seconds(passStart, Clock::now()));
        // While a read or a parse runs on its own thread the window's loop
        // would wait for events: the benchmark does not take a processor from it.
        if (window.IsViewParseRunning()) {
            QThread::usleep(500);
        }
    }
    return longest;
}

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
    if (autosarAtOnce) {
        KvoTestAccess::SetAutosarSliceLimit(window, UINT64_MAX);
    }
    window.resize(1600, 900);
    window.show();
    QApplication::processEvents();
    // File > Open, the dialog answered with the file.
    window.openFileNames.enqueue({QString::fromStdString(path)});
    // The open call runs its reads in loops of their own, which take events.
    GapWatch gaps;
    const Clock::time_point openStart = Clock::now();
    gaps.Start();
    KvoTestAccess::OpenFile(window);
    times.openStep = gaps.Stop();
    times.open = Seconds(openStart, Clock::now());
    if (window.GetLoadedFiles().empty()) {
        std::fprintf(stderr, "cannot load %s\n", path.c_str());
        return false;
    }
    QApplication::processEvents();
    Ui::KVOClass& form = KvoTestAccess::Form(window);
    QTreeWidget* tree = form.treeWidget_Extended;

    const long faultsBefore = PageFaults();
    const Clock::time_point treeStart = Clock::now();
    form.tabWidget->setCurrentIndex(KVO::TabExtended);
    // Input waits while the switch or one pass of the event loop runs.
    double longest = Seconds(treeStart, Clock::now());
    const double shown = longest;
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
        // While the parse runs on its own thread the window's loop would
        // wait for events: the benchmark does not take a processor from it.
        if (window.IsViewParseRunning()) {
            QThread::usleep(500);
        }
    }
    const Clock::time_point treeEnd = Clock::now();
    times.extendedFaults = PageFaults() - faultsBefore;
    QApplication::processEvents();

    const Clock::time_point autosarStart = Clock::now();
    form.tabWidget->setCurrentIndex(KVO::TabAutosar);
    const double autosarSwitch = Seconds(autosarStart, Clock::now());
    times.autosarStep = RunEventsUntil(
        [&]() {
            return !window.IsViewParseRunning() && !window.IsAutosarBuildRunning() &&
                   form.treeWidget_Autosar->topLevelItemCount() != 0;
        },
        autosarSwitch, window);
    times.autosar = Seconds(autosarStart, Clock::now());
    times.shown = shown;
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

// The figures of a run as one line, read back by ParseLine.
std::string Line(const RunTimes& t)
{
    char text[512];
    std::snprintf(text, sizeof text, "%zu %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f %ld", t.items, t.open, t.openStep,
        t.shown, t.first, t.tree, t.longestStep, t.autosar, t.autosarStep, t.extendedFaults);
    return text;
}

bool ParseLine(const std::string& line, RunTimes& t)
{
    return std::sscanf(line.c_str(), "%zu %lf %lf %lf %lf %lf %lf %lf %lf %ld", &t.items, &t.open, &t.openStep,
               &t.shown, &t.first, &t.tree, &t.longestStep, &t.autosar, &t.autosarStep, &t.extendedFaults) == 10;
}

void Print(const char* what, const std::string& label, const RunTimes& t)
{
    std::printf("%-8s %-14s %8zu items  open %5.2f s (step %5.2f)  Extended: shows %5.2f s, first items %5.2f s,"
                " tab %6.2f s (step %5.2f, %ld page faults)  AUTOSAR: tab %5.2f s (step %5.2f)\n",
        label.c_str(), what, t.items, t.open, t.openStep, t.shown, t.first, t.tree, t.longestStep, t.extendedFaults,
        t.autosar, t.autosarStep);
    std::fflush(stdout);
}

// One run in a fresh process of this program.
bool MeasureFresh(const std::string& path, RunTimes& times)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("--once"), QString::fromStdString(path)};
    if (autosarAtOnce) {
        arguments.prepend(QStringLiteral("--autosar-at-once"));
    }
    process.start(QCoreApplication::applicationFilePath(), arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        return false;
    }
    const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
    return !lines.isEmpty() && ParseLine(lines.back().toStdString(), times);
}

bool Measure(const std::string& label, const std::string& path, int runs)
{
    RunTimes fresh;
    if (!MeasureFresh(path, fresh)) {
        std::fprintf(stderr, "the fresh process failed on %s\n", path.c_str());
        return false;
    }
    Print("fresh process", label, fresh);
    std::vector<RunTimes> all;
    for (int run = 0; run < runs; ++run) {
        RunTimes times;
        if (!RunOnce(path, times)) {
            return false;
        }
        all.push_back(times);
    }
    auto median = [&all](double RunTimes::*field) {
        std::vector<double> values;
        for (const RunTimes& times : all) {
            values.push_back(times.*field);
        }
        return Median(values);
    };
    RunTimes m;
    m.items = all.back().items;
    m.open = median(&RunTimes::open);
    m.openStep = median(&RunTimes::openStep);
    m.shown = median(&RunTimes::shown);
    m.first = median(&RunTimes::first);
    m.tree = median(&RunTimes::tree);
    m.longestStep = median(&RunTimes::longestStep);
    m.autosar = median(&RunTimes::autosar);
    m.autosarStep = median(&RunTimes::autosarStep);
    std::vector<double> faults;
    for (const RunTimes& times : all) {
        faults.push_back(static_cast<double>(times.extendedFaults));
    }
    m.extendedFaults = static_cast<long>(Median(faults));
    Print(("median of " + std::to_string(runs)).c_str(), label, m);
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
    // A heap tunable named by the user keeps the views from asking for huge
    // pages; the fresh processes inherit it.
    if (argc >= 2 && std::strcmp(argv[1], "--small-pages") == 0) {
        ++argv;
        --argc;
        qputenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=0");
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    QApplication application(argc, argv);
    KVO::SetLibraryFolder(KVO_PROGRAM_FOLDER);

    int runs = 3;
    if (argc >= 2 && std::strcmp(argv[1], "--autosar-at-once") == 0) {
        autosarAtOnce = true;
        ++argv;
        --argc;
    }
    if (argc >= 3 && std::strcmp(argv[1], "--once") == 0) {
        RunTimes times;
        if (!RunOnce(argv[2], times)) {
            return 1;
        }
        std::printf("%s\n", Line(times).c_str());
        return 0;
    }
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
