// Parses on several threads at once: every call gets its own result and tree,
// whatever the other threads parse at the same time. Also built on its own
// under ThreadSanitizer (the thread-test stage of scripts/test).
#include "XmlTestSupport.h"

#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using xmltest::Describe;

namespace {

// A document larger than the size from which a parse cuts its elements from
// blocks of its own, so both kinds of storage are used at the same time.
std::string LargeDocument(int seed)
{
    std::string text = "<?xml version=\"1.0\"?>\r\n<r seed=\"" + std::to_string(seed) + "\">\r\n";
    for (int i = 0; i < 1500; ++i)
        text += "  <e n=\"" + std::to_string(seed) + "\"><v>" + std::to_string(i) + "</v>t" + std::to_string(i % 7) +
                "</e>\r\n";
    text += "</r>\r\n";
    return text;
}

std::string Nested(std::size_t depth)
{
    std::string text;
    for (std::size_t i = 0; i < depth; ++i)
        text += "<e>";
    return text;
}

enum class Entry { File, WideFile, Memory };

struct ThreadCase {
    std::string name;
    Entry entry;
    std::string path;  // File, WideFile
    std::string data;  // Memory
    uint32_t startState = 0;
    bool keep = false;
    bool loaded = true;  // the expected return value of LoadFile
    NanoXmlParseStatus status;
    uint64_t offset;
    std::string tree;  // Describe() of the parsed element
};

struct Outcome {
    bool loaded = false;
    NanoXmlParseResult result;
    std::unique_ptr<NanoXML> root;
};

Outcome ParseCase(const ThreadCase& c)
{
    Outcome outcome;
    outcome.root = std::make_unique<NanoXML>();
    switch (c.entry) {
    case Entry::File:
        outcome.loaded = outcome.root->LoadFile(c.path.c_str(), c.keep, outcome.result);
        break;
    case Entry::WideFile: {
        std::wstring wide(c.path.begin(), c.path.end());
        outcome.loaded = outcome.root->LoadFile(wide.c_str(), c.keep, outcome.result);
        break;
    }
    case Entry::Memory: {
        std::size_t length = c.data.size();
        std::size_t end = outcome.root->Parse(c.data.data(), c.keep, length, 0, c.startState, outcome.result);
        outcome.loaded = end == outcome.result.offset;
        break;
    }
    }
    return outcome;
}

// The mismatches between an outcome and its case; empty when it matches.
std::string Check(const ThreadCase& c, const Outcome& outcome)
{
    std::string problems;
    if (outcome.loaded != c.loaded)
        problems += " returned " + std::string(outcome.loaded ? "true" : "false") + ";";
    if (outcome.result.status != c.status)
        problems += std::string(" status '") + outcome.result.Description() + "';";
    if (outcome.result.offset != c.offset)
        problems += " offset " + std::to_string(outcome.result.offset) + ";";
    if (Describe(*outcome.root) != c.tree)
        problems += " tree " + Describe(*outcome.root).substr(0, 200) + ";";
    return problems.empty() ? problems : c.name + ":" + problems;
}

TEST(NanoXmlThreads, ParsesOfDifferentDocumentsAtOnceEachGetTheirOwnResultAndTree)
{
    xmltest::TemporaryFolder folder;
    using Status = NanoXmlParseStatus;
    std::vector<ThreadCase> cases;

    for (int seed = 0; seed < 3; ++seed) {
        std::string text = LargeDocument(seed);
        std::string path = folder.File("large" + std::to_string(seed) + ".xml");
        xmltest::WriteFile(path, text);
        NanoXML serial;
        ASSERT_TRUE(serial.LoadFile(path.c_str()));
        cases.push_back({"large document " + std::to_string(seed), seed == 1 ? Entry::WideFile : Entry::File, path, "",
                         0, seed == 2, true, Status::Complete, text.size() - 3, ""});
        if (seed == 2) {
            NanoXML kept;
            ASSERT_TRUE(kept.LoadFile(path.c_str(), true));
            cases.back().tree = Describe(kept);
        } else {
            cases.back().tree = Describe(serial);
        }
        // The same document cut inside an element.
        std::string cut = text.substr(0, text.size() / 2);
        std::string cutPath = folder.File("cut" + std::to_string(seed) + ".xml");
        xmltest::WriteFile(cutPath, cut);
        NanoXML cutSerial;
        ASSERT_TRUE(cutSerial.LoadFile(cutPath.c_str()));
        cases.push_back({"cut document " + std::to_string(seed), Entry::File, cutPath, "", 0, false, true,
                         Status::DataEnded, cut.size(), Describe(cutSerial)});
    }
    NanoXML::TakeLog();

    std::string small = folder.File("small.xml");
    xmltest::WriteFile(small, "<r a=\"1\"><b>x</b><c/></r>");
    cases.push_back({"small file", Entry::File, small, "", 0, false, true, Status::Complete, 25, "r[a=1](b'x',c)"});
    cases.push_back({"missing file", Entry::File, folder.File("missing.xml"), "", 0, false, false,
                     Status::FileNotOpened, 0, ""});
    cases.push_back({"end-tag mismatch", Entry::Memory, "", "<a><b/></c>", 0, false, true, Status::EndTagMismatch, 10,
                     "a(b)"});
    cases.push_back({"end tag without '>'", Entry::Memory, "", "<a></a x>", 0, false, true, Status::EndTagUnclosed, 8,
                     "a"});
    // The text at the end of the data stays the element's own.
    cases.push_back({"content kept as text children", Entry::Memory, "", "x<b/>y", 10, true, true, Status::DataEnded,
                     6, "'y'('x',b)"});
    cases.push_back({"complete in memory", Entry::Memory, "", "<r><s t='1'/></r>\n", 0, false, true, Status::Complete,
                     16, "r(s[t=1])"});
    std::string deep = Nested(NanoXML::MaxDepth + 10);
    // MaxDepth elements, each the only child of the one before.
    std::string deepTree = "e";
    for (std::size_t i = 1; i < NanoXML::MaxDepth; ++i)
        deepTree += "(e";
    deepTree += std::string(NanoXML::MaxDepth - 1, ')');
    // The parse stops at the '>' that ends the name of the element one too deep.
    cases.push_back({"nesting too deep", Entry::Memory, "", deep, 0, false, true, Status::DepthExceeded,
                     NanoXML::MaxDepth * 3 + 2, deepTree});

    // Every thread runs every case, each starting at another case, so that
    // different documents are parsed at the same time; the trees are freed
    // here, on another thread than the one that made them.
    const std::size_t threads = 6;
    const std::size_t rounds = 2;
    std::vector<std::vector<std::string>> problems(threads);
    std::vector<std::vector<std::unique_ptr<NanoXML>>> trees(threads);
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (std::size_t round = 0; round < rounds; ++round) {
                for (std::size_t k = 0; k < cases.size(); ++k) {
                    const ThreadCase& c = cases[(k + t * 3 + round) % cases.size()];
                    Outcome outcome = ParseCase(c);
                    std::string problem = Check(c, outcome);
                    if (!problem.empty())
                        problems[t].push_back(problem);
                    if (round == 0)
                        trees[t].push_back(std::move(outcome.root));
                }
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    for (std::size_t t = 0; t < threads; ++t) {
        EXPECT_TRUE(problems[t].empty()) << "thread " << t << ": " << problems[t].front();
        EXPECT_EQ(trees[t].size(), cases.size());
    }
    trees.clear();
    NanoXML::TakeLog();
}

// Texts made outside a parse share one locked cursor; any thread may free them.
TEST(NanoXmlThreads, TextsAreMadeAndFreedOnSeveralThreadsAtOnce)
{
    std::vector<std::thread> threads;
    std::vector<std::vector<NanoXmlString>> made(4);
    for (std::size_t t = 0; t < made.size(); ++t) {
        threads.emplace_back([&made, t] {
            for (int i = 0; i < 2000; ++i) {
                NanoXmlString text(std::string(static_cast<std::size_t>(10 + (i * 7 + static_cast<int>(t)) % 200), 'x'));
                text.append(text.view());
                made[t].push_back(std::move(text));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    threads.clear();
    // No thread's text took space another thread's text holds.
    for (std::size_t t = 0; t < made.size(); ++t) {
        ASSERT_EQ(made[t].size(), 2000u);
        for (int i = 0; i < 2000; ++i) {
            std::size_t length = 2 * static_cast<std::size_t>(10 + (i * 7 + static_cast<int>(t)) % 200);
            EXPECT_EQ(made[t][i].view(), std::string(length, 'x')) << t << " " << i;
        }
    }
    // Each thread frees what another made.
    for (std::size_t t = 0; t < made.size(); ++t)
        threads.emplace_back([&made, t] { made[(t + 1) % made.size()].clear(); });
    for (std::thread& thread : threads)
        thread.join();
}

}  // namespace
