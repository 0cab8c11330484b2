// Roots made, used and destroyed on several threads at once: the registry of
// roots stays whole, and each root's logs hold the lines of its own files only.
#include "core/QuarvelInstances.h"

#include "quarvel/IDiagnoseLib.h"
#include "quarvel/INetConfig.h"
#include "quarvel/IQuarvel.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 3;
constexpr int kMisses = 40;

// The name that marks the lines of one thread's files.
std::string Tag(int thread)
{
    return "thread" + std::to_string(thread) + "-";
}

// An ODX file whose one variant holds kMisses references that all miss, each
// naming the thread.
std::string OdxWithMisses(int thread)
{
    std::string refs;
    for (int k = 0; k < kMisses; ++k) {
        refs += "<X-REF ID-REF=\"" + Tag(thread) + std::to_string(k) + "\"/>";
    }
    return "<?xml version=\"1.0\"?>\n<ODX MODEL-VERSION=\"2.2.0\"><DIAG-LAYER-CONTAINER ID=\"DLC\"><SHORT-NAME>C"
           "</SHORT-NAME><ECU-VARIANTS><ECU-VARIANT><SHORT-NAME>E</SHORT-NAME>" +
           refs + "</ECU-VARIANT></ECU-VARIANTS></DIAG-LAYER-CONTAINER></ODX>";
}

size_t Count(const std::string& text, const std::string& piece)
{
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

// What is wrong with one round of one thread; "" when nothing.
std::string RunRound(int thread, const std::string& odx, const std::string& missing)
{
    IQuarvel* root = CreateQuarvelInstance();
    if (root == nullptr) {
        return "no root";
    }
    std::string problem;
    IDiagnoseLib* library = root->CreateDiagnoseLib();
    library->LoadOdxFile(odx.c_str(), true);
    const std::string log = library->GetLog();
    if (Count(log, "Unresolved REF: ") != kMisses || Count(log, "ID=\"" + Tag(thread)) != kMisses) {
        problem = "the diagnostic log holds other lines than its own:\n" + log;
    }
    INetConfig* config = root->CreateNetConfig();
    config->LoadArxml(missing.c_str());
    const std::string line = "ERROR: ARXML file \"" + missing + "\" cannot be read: No such file or directory.\r\n";
    if (problem.empty() && std::string(config->GetLog()) != line) {
        problem = "the network log is not its own line:\n" + std::string(config->GetLog());
    }
    if (!DeleteQuarvelInstance(root) && problem.empty()) {
        problem = "the root was not registered";
    }
    return problem;
}

TEST(QuarvelThreads, RootsOnSeveralThreadsKeepTheirOwnLogs)
{
    testsupport::TemporaryFolder folder;
    std::vector<std::string> odx;
    std::vector<std::string> missing;
    for (int t = 0; t < kThreads; ++t) {
        odx.push_back(folder.Write(Tag(t) + ".odx", OdxWithMisses(t)));
        missing.push_back(folder.File(Tag(t) + "missing.arxml"));
    }
    std::vector<std::vector<std::string>> problems(kThreads);
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                const std::string problem = RunRound(t, odx[t], missing[t]);
                if (!problem.empty()) {
                    problems[t].push_back(problem);
                }
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_TRUE(problems[t].empty()) << "thread " << t << ": " << problems[t].front();
    }
}

} // namespace
