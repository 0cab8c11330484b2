// The lines of the diagnostic library about values that go out other than
// as set, and about messages it does not encode: said through one record
// for the library's life (until Clear), which the read of documents, every
// Build, every grouping and every encoding share.
#include "diag/CDiagnoseLib.h"

#include "diag/DiagNotes.h"
#include "util/CallWithoutThrow.h"
#include "util/TextUtil.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

// Where the message stands in its service; none without one.
std::optional<CUDSService::FunctionPlace> PlaceInService(const CUDSFunction& message)
{
    const CUDSService* service = message.GetOwner();
    return service != nullptr ? service->PlaceOf(message) : std::nullopt;
}

// "request \"rq\" of service ...": the message by its kind, name and place.
std::string Named(const CUDSFunction& message, const std::string& place)
{
    const auto at = PlaceInService(message);
    return std::string(at ? CUDSService::KindWord(at->kind) : "message") + " \"" +
           EscapeControlBytes(message.name.view()) + "\"" + place;
}

} // namespace

// ---- Where a message stands --------------------------------------------------------------------

uint64_t CDiagnoseLib::MessageId(const MessageWhere& where, const CUDSFunction& message)
{
    uint64_t id = 0xCBF29CE484222325u;
    if (where.ecu != nullptr) {
        // By its document rather than its place among all ECUs: a later
        // load's document may build ECUs of the same names before it.
        id = DiagNotes::Mix(id, uint64_t(where.ecu->source) + 1);
        id = DiagNotes::Mix(id, DiagNotes::TextDigest(where.ecu->shortName));
        id = DiagNotes::Mix(id, DiagNotes::TextDigest(where.ecu->variantName));
        id = DiagNotes::Mix(id, uint64_t(where.ecuOrdinal) + 1);
    }
    if (where.service != nullptr) {
        id = DiagNotes::Mix(id, DiagNotes::TextDigest(where.service->name.view()));
        id = DiagNotes::Mix(id, uint64_t(where.serviceOrdinal) + 1);
    }
    // A message its service does not hold counts as a fourth kind.
    const auto at = PlaceInService(message);
    const uint64_t kind = at ? uint64_t(at->kind) : CUDSService::kKinds;
    id = DiagNotes::Mix(id, (kind << 32) + (at ? at->index : 0));
    return DiagNotes::Mix(id, DiagNotes::TextDigest(message.name.view()));
}

namespace {

// The ECUs of the first count of ecus built from the document of ecu, of
// its names.
uint32_t EcusOfSameDocumentAndNames(const CDiagnoseLib::EcuList& ecus, size_t count, const CECU& ecu)
{
    const auto same = [&ecu](const auto& other) {
        return other->source == ecu.source && other->shortName == ecu.shortName &&
               other->variantName == ecu.variantName;
    };
    return static_cast<uint32_t>(std::count_if(ecus.begin(), ecus.begin() + std::ptrdiff_t(count), same));
}

} // namespace

uint32_t CDiagnoseLib::NextEcuOrdinal(const CECU& ecu) const
{
    return EcusOfSameDocumentAndNames(ecus_, ecus_.size(), ecu);
}

void CDiagnoseLib::FindServicePlaces()
{
    servicePlaces_.clear();
    ecuOrdinals_.assign(ecus_.size(), 0);
    for (size_t e = 0; e < ecus_.size(); ++e) {
        const CECU& ecu = *ecus_[e];
        ecuOrdinals_[e] = EcusOfSameDocumentAndNames(ecus_, e, ecu);
        for (const auto* classes : {&ecu.GetClassesAsRead(), &ecu.GetGroupedClasses()}) {
            std::unordered_map<std::string_view, uint32_t> named;
            for (const auto& functionalClass : *classes) {
                for (const auto& service : functionalClass->GetServices()) {
                    servicePlaces_.emplace(service.get(), ServicePlace{e, named[service->name.view()]++, 1});
                }
            }
            for (const auto& functionalClass : *classes) {
                for (const auto& service : functionalClass->GetServices()) {
                    servicePlaces_[service.get()].count = named[service->name.view()];
                }
            }
        }
    }
    servicePlacesKnown_ = true;
    servicePlacesNames_ = CUDSService::NameChanges();
}

CDiagnoseLib::MessageWhere CDiagnoseLib::WhereOf(const CUDSFunction& message)
{
    // A host's rename changes which services share a name.
    if (!servicePlacesKnown_ || servicePlacesNames_ != CUDSService::NameChanges()) {
        FindServicePlaces();
    }
    MessageWhere where;
    where.service = message.GetOwner();
    const auto found = where.service != nullptr ? servicePlaces_.find(where.service) : servicePlaces_.end();
    if (found != servicePlaces_.end() && found->second.ecu < ecus_.size()) {
        where.ecu = ecus_[found->second.ecu].get();
        where.ecuOrdinal = ecuOrdinals_[found->second.ecu];
        where.serviceOrdinal = found->second.ordinal;
        where.serviceCount = found->second.count;
    }
    return where;
}

std::string CDiagnoseLib::PlaceTextOf(const CUDSFunction& message)
{
    const MessageWhere where = WhereOf(message);
    return where.ecu != nullptr
               ? PlaceText(*where.service, *where.ecu, where.serviceOrdinal, where.serviceCount)
               : std::string();
}

std::string CDiagnoseLib::PlaceText(const CUDSService& service, const CECU& ecu, uint32_t ordinal, uint32_t count)
{
    std::string text = " of service \"" + EscapeControlBytes(service.name.view()) + "\"";
    if (count > 1) {
        // A file may list one service in two classes: each copy is a
        // message of its own, and its lines must not read as a repeat.
        text += " (" + std::to_string(ordinal + 1) + " of " + std::to_string(count) + ")";
    }
    if (!ecu.variantName.empty() && ecu.variantName != ecu.shortName) {
        text += " of variant \"" + EscapeControlBytes(ecu.variantName) + "\"";
    }
    return text + " of ECU \"" + EscapeControlBytes(ecu.shortName) + "\"";
}

// ---- The record ------------------------------------------------------------------------------------

bool CDiagnoseLib::WasSaid(uint64_t messageId, const CParam& param, uint64_t digest) const
{
    const auto found = paramLines_.find(DiagNotes::Mix(messageId, param.PathDigest()));
    return found != paramLines_.end() && (found->second.closed || found->second.said.count(digest) != 0);
}

void CDiagnoseLib::SayLines(uint64_t messageId, const CUDSFunction& message, const std::string* place,
                            const DiagNotes& notes, bool read)
{
    const bool full = !notes.TakesMore();
    if (notes.Lines().empty() && !full) {
        return;
    }
    MessageLines& said = messageLines_[messageId];
    if (said.closed) {
        // The documents read do not change: their lines were said. An
        // encoding says nothing while the message holds the values it held
        // when it was closed, or at the first encoding after the read that
        // closed it.
        if (read) {
            return;
        }
        const uint64_t values = message.ValuesDigest();
        if (!said.valuesKnown || said.values == values) {
            said.valuesKnown = true;
            said.values = values;
            return;
        }
    }
    std::string placeText;
    if (place == nullptr) {
        placeText = PlaceTextOf(message);
        place = &placeText;
    }
    // A caller that encodes messages again and again, in any order, adds
    // the line of each value once; a parameter whose value changes from
    // call to call adds a few for each message, then one that says the
    // rest are left out.
    std::vector<std::string_view> saidNow;
    for (const DiagNotes::Line& line : notes.Lines()) {
        ParamLines& param = paramLines_[DiagNotes::Mix(messageId, line.param->PathDigest())];
        if (param.closed || param.said.count(line.digest) != 0) {
            continue;
        }
        const std::string about = line.param->NotePlace();
        if (param.said.size() == kMaxLinesPerParam) {
            param.closed = true;
            log_ += "Warning: further values of " + about + *place +
                    " that go out other than as set are not listed\r\n";
            continue;
        }
        param.said.insert(line.digest);
        // Two parameters of one path in a message say one line.
        if (std::find(saidNow.begin(), saidNow.end(), line.text) == saidNow.end()) {
            saidNow.push_back(line.text);
            log_ += line.place ? DiagNotes::Placed(line.text, about, *place) : line.text;
        }
    }
    if (!full) {
        return;
    }
    const bool closedBefore = said.closed;
    said.closed = true;
    said.valuesKnown = !read;
    said.values = read ? 0 : message.ValuesDigest();
    if (closedBefore) {
        return;
    }
    if (message.name.empty() && place->empty()) {
        log_ += DiagNotes::MoreLine(std::string_view());
        return;
    }
    const std::string named =
        message.name.empty() ? std::string("a message") : "message \"" + EscapeControlBytes(message.name.view()) + "\"";
    log_ += DiagNotes::MoreLine(named + *place);
}

void CDiagnoseLib::SayReadLines(uint64_t messageId, const CUDSFunction& message, const std::string& place,
                                const DiagNotes& notes)
{
    // The record says each line once already; counted as a build's line,
    // the equal line of a later load's ECU would be taken for a repeat.
    const size_t from = log_.size();
    SayLines(messageId, message, &place, notes, true);
    buildLines_.Keep(from, log_.size());
}

void CDiagnoseLib::SayReadLinesLeftOut(uint32_t source)
{
    if (leftOutSaid_.insert(source).second) {
        const size_t from = log_.size();
        log_ += "Warning: more values did not fit; those of further messages are listed when each is encoded\r\n";
        buildLines_.Keep(from, log_.size());
    }
}

// ---- Encoding ----------------------------------------------------------------------------------

size_t CDiagnoseLib::EncodeFunction(IUDSFunction* function, unsigned char* buffer, size_t size)
{
    return CallWithoutThrow(
        size_t(0),
        [&]() -> size_t {
            auto* own = dynamic_cast<CUDSFunction*>(function);
            if (own == nullptr) {
                return function != nullptr ? function->Encode(buffer, size) : 0;
            }
            SaidLines said(*this, [this, own] { return MessageId(WhereOf(*own), *own); });
            DiagNotes notes;
            notes.SetRecord(&said);
            const size_t length = own->Encode(buffer, size, &notes);
            if (notes.GetUnencoded() != DiagNotes::Unencoded::No) {
                LogUnencodedMessage(*own, notes);
                return length;
            }
            if (!notes.Lines().empty() || !notes.TakesMore()) {
                SayLines(said.MessageIdOfPass(), *own, nullptr, notes, false);
            }
            return length;
        },
        FailureLine(log_, "encoding a message", kNoPath));
}

void CDiagnoseLib::LogUnencodedMessage(const CUDSFunction& message, const DiagNotes& notes)
{
    MessageLines& said = messageLines_[MessageId(WhereOf(message), message)];
    const uint64_t values = message.ValuesDigest();
    if (said.unencodedClosed || (said.unencodedLines > 0 && said.unencodedValues == values)) {
        return;
    }
    said.unencodedValues = values;
    const std::string named = Named(message, PlaceTextOf(message));
    // A caller that changes the values again and again gets a few lines,
    // then one that says the rest are left out.
    if (said.unencodedLines == kMaxLinesPerParam) {
        said.unencodedClosed = true;
        log_ += "Warning: further values of the " + named + " that leave it unencoded are not listed\r\n";
        return;
    }
    ++said.unencodedLines;
    switch (notes.GetUnencoded()) {
    case DiagNotes::Unencoded::TooManySteps:
        log_ += "Warning: the " + named + " would take more than the " +
                std::to_string(diag_limits::MaxEncodeSteps) + " steps an encoding takes; it is not encoded\r\n";
        return;
    case DiagNotes::Unencoded::CountCodesNoNumber: {
        const CParam* count = notes.GetUncountable();
        const CParam* field = count != nullptr ? count->CountedField() : nullptr;
        const uint64_t bound = field != nullptr ? field->ItemBound() : diag_limits::MaxArraySize;
        const std::string path = count != nullptr ? count->NotePath() : std::string("\"\"");
        log_ += "Warning: the " + named + " is not encoded: its count " + path +
                " codes no number of items from 0 to " + std::to_string(bound) + "\r\n";
        return;
    }
    case DiagNotes::Unencoded::PastBound:
    case DiagNotes::Unencoded::No:
        break;
    }
    log_ += "Warning: the " + named + " would pass the " + std::to_string(diag_limits::MaxEncodedMessageBytes) +
            " bytes a message holds; it is not encoded\r\n";
}
