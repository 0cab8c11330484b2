// Encoding one message again and again through the diagnostic library while
// a host changes a value its field cannot hold before each call, as a test
// bench stepping through values does: the time per encoding and what the
// log keeps of the cut values. The log should stay a few lines long however
// many calls are made; alternating messages with fixed values keep their
// lines as before.
#include <benchmark/benchmark.h>

#include "diag/CDiagnoseLib.h"
#include "diag/CUDSFunction.h"
#include "diag/CUDSService.h"

#include "BenchDiagModel.h"
#include "BenchInputs.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

using bench::MakeParam;

// Sets the 8-bit value to 256 + i before call i: every call cuts a new value.
void BM_EncodeChangingCutValue(benchmark::State& state)
{
    CDiagnoseLib library;
    auto service = std::make_unique<CUDSService>("svc");
    CUDSFunction* request = service->AddRequest(std::make_unique<CUDSFunction>(nullptr));
    request->name = "rq";
    request->AddParam(MakeParam("SID", 8, 0, "0x2E"));
    CParam* value = request->AddParam(MakeParam("v", 8, 1, "0"));
    unsigned char bytes[8];
    uint64_t call = 0;
    for (auto _ : state) {
        value->SetValueStr(std::to_string(256 + call++).c_str());
        benchmark::DoNotOptimize(library.EncodeFunction(request, bytes, sizeof bytes));
    }
    const std::string log = library.GetLog();
    state.counters["log_bytes"] = static_cast<double>(log.size());
    state.counters["log_lines"] = static_cast<double>(std::count(log.begin(), log.end(), '\n'));
    state.counters["resident_kb"] = static_cast<double>(bench::ResidentKilobytes());
}
BENCHMARK(BM_EncodeChangingCutValue)->Iterations(300000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
