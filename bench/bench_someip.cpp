// The merge of repeated ARXML containers on documents built in memory, at
// growing sizes, to show that it stays linear:
//
//   Packages/N     N sibling AR-PACKAGE elements under one AR-PACKAGES, every
//                  second one repeating an earlier name (half of them merged)
//   Distinct/N     N sibling packages of distinct names (none merged)
//   Elements/N     N sibling ELEMENTS lists of one element each (all merged
//                  into the first)
//   WithIndex/N    Packages/N with a reference index over the document and
//                  the index brought up to date after the merge
//
// The time per run covers the merge only (the document is built outside the
// timed part); Google Benchmark reports the fitted complexity.
#include "xml/ArxmlContainerMerge.h"
#include "xml/ArxmlRefs.h"
#include "xml/NanoXML.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::unique_ptr<NanoXML> PackageDocument(int64_t count, bool repeat, ArxmlRefs* refs)
{
    std::string text = "<AUTOSAR><AR-PACKAGES>";
    for (int64_t i = 0; i < count; ++i) {
        const int64_t name = repeat ? i / 2 : i;
        text += "<AR-PACKAGE><SHORT-NAME>P" + std::to_string(name) + "</SHORT-NAME><ELEMENTS><I-SIGNAL><SHORT-NAME>S" +
                std::to_string(i) + "</SHORT-NAME></I-SIGNAL></ELEMENTS></AR-PACKAGE>";
    }
    text += "</AR-PACKAGES></AUTOSAR>";
    auto document = std::make_unique<NanoXML>();
    if (refs != nullptr) {
        document->SetElementCallback([refs](NanoXML* element) { refs->OnElement(element); });
    }
    std::size_t length = text.size();
    document->Parse(text.data(), false, length, 0, 0);
    return document;
}

std::unique_ptr<NanoXML> ElementsDocument(int64_t count)
{
    auto document = std::make_unique<NanoXML>();
    NanoXML* package = document->NewChild("AR-PACKAGE", "");
    for (int64_t i = 0; i < count; ++i) {
        package->NewChild("ELEMENTS", "")->NewChild("I-SIGNAL", "");
    }
    return document;
}

// Times the merge alone of documents that `make` builds for each iteration.
template <typename Make>
void MergeEach(benchmark::State& state, Make make)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<NanoXML> document = make(state.range(0));
        state.ResumeTiming();
        MergeArxmlTree(document.get());
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void Packages(benchmark::State& state)
{
    MergeEach(state, [](int64_t count) { return PackageDocument(count, true, nullptr); });
}

void Distinct(benchmark::State& state)
{
    MergeEach(state, [](int64_t count) { return PackageDocument(count, false, nullptr); });
}

void Elements(benchmark::State& state)
{
    MergeEach(state, [](int64_t count) { return ElementsDocument(count); });
}

void WithIndex(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto refs = std::make_unique<ArxmlRefs>();
        std::unique_ptr<NanoXML> document = PackageDocument(state.range(0), true, refs.get());
        refs->Resolve(document.get());
        state.ResumeTiming();
        ArxmlMergeRecord record;
        MergeArxmlTree(document.get(), &record);
        refs->ApplyMerge(record);
        state.PauseTiming();
        document.reset();
        refs.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(Packages)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(Distinct)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(Elements)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(WithIndex)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
