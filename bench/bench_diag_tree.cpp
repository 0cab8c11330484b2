// Building the diagnostic and trouble-code trees of the main window from
// generated models (offscreen): the plain rows, the names made unique, the
// items placed by the window and the trouble-code tree. Ten ECUs with
// classes of 50 services; the time per service should stay about the same as
// the model doubles.
#include <benchmark/benchmark.h>

#include "FakeDiagnosticModel.h"
#include "TestWindow.h"
#include "views/DiagNameUniqueness.h"
#include "views/DiagTreeRows.h"

#include <QApplication>

#include <memory>
#include <string>

namespace {

constexpr int Ecus = 10;

std::unique_ptr<FakeDiagnoseLib> MakeModel(int services)
{
    auto library = std::make_unique<FakeDiagnoseLib>();
    const int perEcu = services / Ecus;
    for (int e = 0; e < Ecus; ++e) {
        FakeEcu* ecu = library->AddEcu(std::make_unique<FakeEcu>("ECU" + std::to_string(e), "V" + std::to_string(e)));
        FakeFunctionalClass* functionalClass = nullptr;
        for (int s = 0; s < perEcu; ++s) {
            if (s % 50 == 0) {
                functionalClass = ecu->AddClass("Class" + std::to_string(s / 50));
            }
            functionalClass->AddService("Service" + std::to_string(s), static_cast<uint8_t>(0x10 + s % 32));
            FakeDTC* code = ecu->AddDTC("P" + std::to_string(s), static_cast<uint32_t>(s), "P", 1, "Text");
            code->AddFlag(s % 2 == 0 ? "Confirmed" : "Pending", "yes");
        }
    }
    return library;
}

void BM_UdsMainTreeRows(benchmark::State& state)
{
    const std::unique_ptr<FakeDiagnoseLib> library = MakeModel(static_cast<int>(state.range(0)));
    const DiagTreeRows rows(true, true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(rows.UdsMainTreeRows(library.get()).size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UdsMainTreeRows)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MakeModelNamesUnique(benchmark::State& state)
{
    const std::unique_ptr<FakeDiagnoseLib> library = MakeModel(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(DiagNameUniqueness::MakeModelNamesUnique(library.get()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MakeModelNamesUnique)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The window's own trees, hidden (a shown window also repaints every tenth of a second).
template <void (*Build)(KVO&)>
void BM_WindowTree(benchmark::State& state)
{
    const std::unique_ptr<FakeDiagnoseLib> library = MakeModel(static_cast<int>(state.range(0)));
    KVO window(nullptr, KVO::WindowMode, nullptr);
    IDiagnoseLib* bound = window.GetDiagnoseLib();
    KvoTestAccess::SetDiagnoseLib(window, library.get());
    for (auto _ : state) {
        Build(window);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    KvoTestAccess::SetDiagnoseLib(window, bound);
}

void BuildUdsMainTree(KVO& window)
{
    window.BuildUdsMainTree(false);
}

void BuildDtcTree(KVO& window)
{
    window.BuildDtcTree();
}

BENCHMARK_TEMPLATE(BM_WindowTree, BuildUdsMainTree)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_WindowTree, BuildDtcTree)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
