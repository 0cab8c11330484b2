// Grouping of an ECU's services by service identifier on generated models:
// services of ten identifiers, a third of them data-identifier services with
// value tables of eight entries each, spread over classes of 100 services.
// The time per service should stay about the same as the model doubles.
#include <benchmark/benchmark.h>

#include "diag/CDiagnoseLib.h"
#include "diag/CECU.h"

#include "BenchDiagModel.h"

#include <memory>
#include <string>

namespace {

using bench::MakeParam;

const uint8_t ServiceIds[] = {0x10, 0x11, 0x19, 0x22, 0x22, 0x22, 0x27, 0x2E, 0x31, 0xBA};

std::unique_ptr<CECU> MakeEcu(int services)
{
    auto ecu = std::make_unique<CECU>("Bench");
    CFunctionalClass* functionalClass = nullptr;
    for (int i = 0; i < services; ++i) {
        if (i % 100 == 0) {
            functionalClass = ecu->AddFunctionalClass(std::make_unique<CFunctionalClass>("C" + std::to_string(i)));
        }
        const uint8_t id = ServiceIds[i % std::size(ServiceIds)];
        auto service = std::make_unique<CUDSService>("S" + std::to_string(i));
        CUDSFunction* request = service->AddRequest(std::make_unique<CUDSFunction>(nullptr));
        request->AddParam(MakeParam("SID", 8, 0, std::to_string(id)));
        CParam* identifier = request->AddParam(MakeParam("Record Data Identifier", 16, 1, ""));
        if (id == 0x22) {
            for (uint32_t k = 0; k < 8; ++k) {
                const uint32_t value = 0xF100 + static_cast<uint32_t>(i % 97) * 8 + k;
                identifier->AddVTabValue(std::make_unique<CVTabValue>("DID" + std::to_string(value), value, value));
            }
        } else {
            identifier->valueStr = std::to_string(i % 3);
        }
        functionalClass->AddService(std::move(service));
    }
    return ecu;
}

void BM_GroupServicesBySid(benchmark::State& state)
{
    const int services = static_cast<int>(state.range(0));
    const std::unique_ptr<CECU> ecu = MakeEcu(services);
    const CDiagnoseLib library;
    for (auto _ : state) {
        ecu->GroupServicesBySid(&library);
        benchmark::DoNotOptimize(ecu->GetGroupedClasses().size());
    }
    state.SetItemsProcessed(state.iterations() * services);
}
BENCHMARK(BM_GroupServicesBySid)->Arg(5000)->Arg(10000)->Arg(15000)->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
