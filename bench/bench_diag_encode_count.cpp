// Encoding one message many times, for instruction counts under callgrind:
// a message holding a field of counted items (the DTC responses of a
// CANdela file, a field of one item in the ODX form, a count before the list
// in the CANdela form), and a message whose value goes out other than as
// set, the same value each call (its line logged once) or a new one each
// call (its lines bounded). The loop is kept out of line, so that callgrind
// counts it alone:
//
//   valgrind --tool=callgrind --toggle-collect='*EncodeCalls*'
//            bench_diag_encode_count CASE CALLS [FILE]
//
// CASE: dtc-encode and dtc-function (the positive responses of FILE, a
// CANdela file, that start with 0x58 or 0x59, through IUDSFunction::Encode
// and through EncodeFunction), one-odx, one-candela (Encode), cut-same and
// cut-changing (EncodeFunction). The instructions divided by the encodes
// printed are the figure of one encode; the digest tells that two builds
// sent the same bytes and logged the same lines.
#include "diag/CDiagnoseLib.h"
#include "diag/CUDSFunction.h"
#include "diag/CUDSService.h"
#include "quarvel/IECU.h"
#include "quarvel/IFunctionalClass.h"
#include "quarvel/IUDSFunction.h"
#include "quarvel/IUDSService.h"

#include "BenchDiagModel.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::MakeParam;

enum class Call { Encode, Function, FunctionChangingValue };

struct Result {
    uint64_t encodes = 0;
    uint64_t digest = 0xcbf29ce484222325u;
};

void Digest(Result& result, const unsigned char* bytes, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        result.digest = (result.digest ^ bytes[i]) * 0x100000001b3u;
    }
}

__attribute__((noinline)) Result EncodeCalls(CDiagnoseLib& library, const std::vector<IUDSFunction*>& messages,
                                             CParam* changed, Call call, uint64_t calls)
{
    Result result;
    unsigned char bytes[4096];
    for (uint64_t i = 0; i < calls; ++i) {
        for (IUDSFunction* message : messages) {
            if (changed != nullptr) {
                changed->SetValueStr(std::to_string(256 + i).c_str());
            }
            const size_t length = call == Call::Encode ? message->Encode(bytes, sizeof bytes)
                                                       : library.EncodeFunction(message, bytes, sizeof bytes);
            Digest(result, bytes, std::min(length, sizeof bytes));
            ++result.encodes;
        }
    }
    return result;
}

// The ODX form: a field of counted items whose children are its count and
// one item.
std::unique_ptr<CUDSFunction> OneItemOdx()
{
    auto message = std::make_unique<CUDSFunction>(nullptr);
    message->name = "rq";
    message->AddParam(MakeParam("SID", 8, 0, "0x2E"));
    CParam* field = message->AddParam(MakeParam("f", 8, 1, "1"));
    field->fieldKind = ParamFieldKind::ItemCount;
    field->AddChild(MakeParam("NumberOfItems", 8, 0, "1"));
    CParam* item = field->AddChild(MakeParam("Item", 16, 1, ""));
    item->AddChild(MakeParam("a", 8, 0, "0x11"));
    item->AddChild(MakeParam("b", 8, 1, "0x22"));
    message->SortParamsByPosition();
    return message;
}

// The CANdela form: a count, then the list that names it.
std::unique_ptr<CUDSFunction> OneItemCandela()
{
    auto message = std::make_unique<CUDSFunction>(nullptr);
    message->name = "rq";
    message->AddParam(MakeParam("SID", 8, 0, "0x22"));
    CParam* count = message->AddParam(MakeParam("n", 8, 1, "1"));
    count->Coding().countId = "n";
    CParam* list = message->AddParam(MakeParam("list", 16, 2, "1"));
    list->fieldKind = ParamFieldKind::SetCountItems;
    list->Coding().countId = "n";
    list->AddChild(MakeParam("a", 8, 0, "0x11"));
    list->AddChild(MakeParam("b", 8, 1, "0x22"));
    message->SortParamsByPosition();
    return message;
}

std::unique_ptr<CUDSFunction> CutValueMessage(CParam*& value)
{
    auto message = std::make_unique<CUDSFunction>(nullptr);
    message->name = "rq";
    message->AddParam(MakeParam("SID", 8, 0, "0x2E"));
    value = message->AddParam(MakeParam("v", 8, 1, "256"));
    return message;
}

std::vector<IUDSFunction*> DtcResponses(CDiagnoseLib& library, const char* path)
{
    std::vector<IUDSFunction*> found;
    if (!library.LoadCandelaFile(path, true)) {
        return found;
    }
    unsigned char bytes[4096];
    for (size_t e = 0; e < library.GetEcuCount(); ++e) {
        const IECU* ecu = library.GetEcu(e);
        for (size_t c = 0; c < ecu->GetFunctionalClassCount(); ++c) {
            const IFunctionalClass* functionalClass = ecu->GetFunctionalClass(c);
            for (size_t s = 0; s < functionalClass->GetServiceCount(); ++s) {
                const IUDSService* service = functionalClass->GetService(s);
                for (size_t i = 0; i < service->GetPositiveResponseCount(); ++i) {
                    IUDSFunction* response = service->GetPositiveResponse(i);
                    if (response->Encode(bytes, sizeof bytes) > 0 && (bytes[0] == 0x58 || bytes[0] == 0x59)) {
                        found.push_back(response);
                    }
                }
            }
        }
    }
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_diag_encode_count CASE CALLS [FILE]\n");
        return 2;
    }
    const std::string name = argv[1];
    const uint64_t calls = std::strtoull(argv[2], nullptr, 10);
    CDiagnoseLib library;
    std::unique_ptr<CUDSFunction> own;
    std::vector<IUDSFunction*> messages;
    CParam* changed = nullptr;
    Call call = Call::Encode;
    if (name == "dtc-encode" || name == "dtc-function") {
        if (argc < 4) {
            std::fprintf(stderr, "%s needs a file\n", name.c_str());
            return 2;
        }
        messages = DtcResponses(library, argv[3]);
        call = name == "dtc-encode" ? Call::Encode : Call::Function;
    } else if (name == "one-odx" || name == "one-candela") {
        own = name == "one-odx" ? OneItemOdx() : OneItemCandela();
        messages.push_back(own.get());
    } else if (name == "cut-same" || name == "cut-changing") {
        CParam* value = nullptr;
        own = CutValueMessage(value);
        messages.push_back(own.get());
        call = Call::Function;
        changed = name == "cut-changing" ? value : nullptr;
    } else {
        std::fprintf(stderr, "unknown case %s\n", name.c_str());
        return 2;
    }
    if (messages.empty()) {
        std::fprintf(stderr, "no message\n");
        return 1;
    }
    const size_t logBefore = std::strlen(library.GetLog());
    Result result = EncodeCalls(library, messages, changed, call, calls);
    const std::string log = std::string(library.GetLog()).substr(logBefore);
    Digest(result, reinterpret_cast<const unsigned char*>(log.data()), log.size());
    std::printf("messages %zu encodes %" PRIu64 " log_bytes %zu digest %016" PRIx64 "\n", messages.size(),
                result.encodes, log.size(), result.digest);
    return 0;
}
