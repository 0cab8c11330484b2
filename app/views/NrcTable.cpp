#include "NrcTable.h"

#include "util/TextUtil.h"

#include <iterator>

namespace {

// One named code, or the first code of a reserved range running to the next
// entry; the descriptions of reserved ranges take the code in place of %s.
struct NrcName {
    uint32_t first;
    const char* name;
    const char* description;
};

constexpr const char* ReservedText =
    "The code %s is reserved for future definition; no ECU should send it as a negative response code today.";

constexpr NrcName Names[] = {
    {0x00, "positiveResponse",
        "Not a negative response code: the value 0x00 stands for a positive response, so an ECU never places it in "
        "the code byte of a negative response message."},
    {0x01, "ISOSAEReserved", ReservedText},
    {0x10, "generalReject",
        "The ECU rejects the request for a reason that none of the more specific codes describes. A tester can only "
        "treat it as a failure without further detail; an ECU uses it when no other code fits."},
    {0x11, "serviceNotSupported",
        "The ECU does not implement the service identifier of the request in any session. A service that only the "
        "active session forbids is answered with 0x7F instead."},
    {0x12, "subFunctionNotSupported",
        "The ECU supports the service but not the sub-function sent with it, in any session, such as an unknown "
        "reset type or report type. A sub-function that only the active session forbids is answered with 0x7E."},
    {0x13, "incorrectMessageLengthOrInvalidFormat",
        "The request has the wrong number of bytes for its service and sub-function, or its parameters do not "
        "follow the layout the service expects, so the ECU cannot interpret it."},
    {0x14, "responseTooLong",
        "The ECU could process the request, but its positive response would be longer than the largest message "
        "the transport layer can carry, so the ECU does not send it."},
    {0x15, "ISOSAEReserved", ReservedText},
    {0x21, "busyRepeatReques",
        "The ECU is busy with other work and cannot handle the request now. It does not keep the request; the "
        "tester may send it again a little later."},
    {0x22, "conditionsNotCorrect",
        "The request is well formed, but a precondition for it is not met in the ECU's present state, for "
        "example an operating condition or an earlier step that the service depends on."},
    {0x23, "ISOSAEReserved", ReservedText},
    {0x24, "requestSequenceError",
        "The request arrived out of the order that its service requires, for example a key sent before a seed "
        "was asked for, or a transfer step without the download request before it."},
    {0x25, "ISOSAEReserved", ReservedText},
    {0x31, "requestOutOfRange",
        "A parameter of the request lies outside what the ECU accepts: an unknown data or routine identifier, an "
        "address or length out of range, or a value the ECU will not take."},
    {0x32, "ISOSAEReserved", ReservedText},
    {0x33, "securityAccessDenied",
        "The service or data is protected and the ECU is not unlocked for it: the security level that the "
        "request needs has not been granted in the active session."},
    {0x34, "ISOSAEReserved", ReservedText},
    {0x35, "invalidKey",
        "The key that the tester sent while unlocking the ECU does not match the one the ECU computed from its "
        "seed. Each wrong key counts towards the limit of attempts."},
    {0x36, "exceedNumberOfAttempts",
        "The tester has sent too many wrong keys while unlocking the ECU. The ECU refuses further attempts until "
        "a waiting time has run out or it has been reset."},
    {0x37, "requiredTimeDelayNotExpired",
        "The ECU still keeps the waiting time that follows failed unlock attempts or a power-up, and refuses to "
        "hand out a seed before that time has passed."},
    {0x38, "reservedByExtendedDataLinkSecurityDocument",
        "The code %s is reserved for future definition by the extended data link security document; this table "
        "gives it no meaning of its own."},
    {0x50, "ISOSAEReserved", ReservedText},
    {0x70, "uploadDownloadNotAccepted",
        "The ECU refuses to start the requested upload or download, for example because the memory area, its "
        "length or the data format named in the request cannot be served."},
    {0x71, "transferDataSuspended",
        "A running data transfer has stopped because of a fault such as a wrong block length or a failed write; "
        "the ECU takes no further blocks of that transfer."},
    {0x72, "generalProgrammingFailure",
        "Erasing or writing the ECU's non-volatile memory has failed, for example because the check after "
        "writing found the memory content wrong."},
    {0x73, "wrongBlockSequenceCounter",
        "The block counter of a transfer request is not the one the ECU expects next: a block was lost, sent "
        "twice or sent out of order."},
    {0x74, "ISOSAEReserved", ReservedText},
    {0x78, "requestCorrectlyReceived - ResponsePending",
        "The ECU has received a correct request, but the work takes longer than the usual response time. The "
        "final positive or negative response follows later, and the tester keeps waiting for it."},
    {0x79, "ISOSAEReserved", ReservedText},
    {0x7E, "subFunctionNotSupportedInActiveSession",
        "The ECU supports the sub-function, but not in the diagnostic session that is active now; after a switch "
        "to a session that allows it the request can succeed."},
    {0x7F, "serviceNotSupportedInActiveSession",
        "The ECU supports the service, but not in the diagnostic session that is active now; after a switch to a "
        "session that allows it the request can succeed."},
    {0x80, "ISOSAEReserved", ReservedText},
    {0x81, "rpmTooHigh",
        "The request needs the engine speed below a limit, and the present speed is higher, so the ECU does not "
        "carry the request out."},
    {0x82, "rpmTooLow",
        "The request needs the engine speed above a limit, and the present speed is lower, so the ECU does not "
        "carry the request out."},
    {0x83, "engineIsRunning",
        "The request may only run while the engine is stopped, and the engine is running, so the ECU does not "
        "carry the request out."},
    {0x84, "engineIsNotRunning",
        "The request may only run while the engine is running, and the engine is stopped, so the ECU does not "
        "carry the request out."},
    {0x85, "engineRunTimeTooLow",
        "The engine has not been running long enough since its start for the request, for example for a test "
        "that needs a warm engine."},
    {0x86, "temperatureTooHigh",
        "A temperature that the request depends on is above its allowed limit, so the ECU does not carry the "
        "request out."},
    {0x87, "temperatureTooLow",
        "A temperature that the request depends on is below its allowed limit, so the ECU does not carry the "
        "request out."},
    {0x88, "vehicleSpeedTooHigh",
        "The vehicle moves faster than the request allows; the ECU carries it out only below that speed, often "
        "only at standstill."},
    {0x89, "vehicleSpeedTooLow",
        "The vehicle moves slower than the request needs; the ECU carries it out only above that speed."},
    {0x8A, "throttle / PedalTooHigh",
        "The throttle or accelerator pedal position is above the limit that the request allows, so the ECU does "
        "not carry the request out."},
    {0x8B, "throttle / PedalTooLow",
        "The throttle or accelerator pedal position is below the value that the request needs, so the ECU does "
        "not carry the request out."},
    {0x8C, "transmissionRangeNotInNeutral",
        "The request needs the transmission in neutral, and another range is selected, so the ECU does not carry "
        "the request out."},
    {0x8D, "transmissionRangeNotInGear",
        "The request needs a gear engaged, and the transmission is in neutral or park, so the ECU does not carry "
        "the request out."},
    {0x8E, "ISOSAEReserved", ReservedText},
    {0x8F, "brakeSwitch(es)NotClosed(Brake Pedal not pressed or not applied)",
        "The request needs the brake pedal pressed, so that the brake switches are closed, and it is not, so the "
        "ECU does not carry the request out."},
    {0x90, "shifterLeverNotInPark",
        "The request needs the gear selector lever in park, and it is in another position, so the ECU does not "
        "carry the request out."},
    {0x91, "torqueConverterClutchLocked",
        "The torque converter clutch is locked while the request needs it open, so the ECU does not carry the "
        "request out."},
    {0x92, "voltageTooHigh",
        "The supply voltage of the ECU is above the range in which the request may run, for example while its "
        "memory is being programmed."},
    {0x93, "voltageTooLow",
        "The supply voltage of the ECU is below the range in which the request may run, for example while its "
        "memory is being programmed."},
    {0x94, "reservedForSpecificConditionsNotCorrect",
        "The code %s is reserved for future definition of a further specific condition that is not correct when "
        "the ECU checks a request."},
    {0xFF, "ISOSAEReserved", ReservedText},
};

// The description with %s replaced by the code's text.
std::string Describe(const char* description, uint32_t code)
{
    std::string text = description;
    const size_t place = text.find("%s");
    if (place != std::string::npos) {
        text.replace(place, 2, NrcTable::CodeText(code));
    }
    return text;
}

std::vector<NrcRow> MakeRows()
{
    std::vector<NrcRow> rows(NrcTable::RowCount);
    size_t next = 0;
    for (uint32_t code = 0; code < NrcTable::RowCount; ++code) {
        while (next + 1 < std::size(Names) && Names[next + 1].first <= code) {
            ++next;
        }
        rows[code] = {code, Names[next].name, Describe(Names[next].description, code)};
    }
    return rows;
}

} // namespace

const std::vector<NrcRow>& NrcTable::Rows()
{
    static const std::vector<NrcRow> rows = MakeRows();
    return rows;
}

std::vector<NrcRun> NrcTable::Runs()
{
    const std::vector<NrcRow>& rows = Rows();
    std::vector<NrcRun> runs;
    for (size_t i = 0; i < rows.size(); ++i) {
        NrcRun run{i, i};
        while (run.last + 1 < rows.size() && rows[run.last + 1].name == rows[i].name) {
            ++run.last;
        }
        runs.push_back(run);
        i = run.last;
    }
    return runs;
}

std::string NrcTable::CodeText(uint32_t code)
{
    return ToHexByteText(code);
}

std::string NrcTable::RunText(const NrcRun& run)
{
    const std::vector<NrcRow>& rows = Rows();
    if (run.first >= rows.size() || run.last >= rows.size()) {
        return std::string();
    }
    std::string text = CodeText(rows[run.first].code);
    if (run.last != run.first) {
        text += " - " + CodeText(rows[run.last].code);
    }
    return text;
}
