#include "diag/CUDSFunction.h"

#include "diag/CUDSService.h"
#include "diag/DiagLimits.h"
#include "diag/DiagNotes.h"
#include "diag/MessageWriter.h"
#include "diag/RemoveFromList.h"
#include "quarvel/DiagTypes.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

// A large ODX load holds over 40,000 messages, each taking its size in block
// storage: a guard that the message does not grow unnoticed.
static_assert(sizeof(CUDSFunction) <= 104, "a message takes 104 bytes");

CUDSFunction::CUDSFunction(CUDSService* owner) : owner_(owner) {}

CUDSFunction::~CUDSFunction() = default;

std::unique_ptr<CUDSFunction> CUDSFunction::Copy(CUDSService* owner, const CUDSFunction& source)
{
    auto copy = std::make_unique<CUDSFunction>(owner);
    copy->type = source.type;
    copy->name = source.name;
    copy->description = source.description;
    copy->odxId = source.odxId;
    copy->qualifier = source.qualifier;
    copy->xmlLocation = source.xmlLocation;
    copy->params_.reserve(source.params_.size());
    // Each parameter copy keeps its source's links, which name partners by
    // their places: the copy's own. A source copied many times (inherited by
    // many variants) is linked once, for all its copies.
    if (!CParam::AreItemCountsLinked(source.params_)) {
        CParam::LinkItemCounts(source.params_);
    }
    for (const auto& param : source.params_) {
        copy->AddParam(CParam::Copy(*param));
    }
    return copy;
}

IParam* CUDSFunction::GetParam(size_t index) const
{
    return ElementAt(params_, index);
}

IParam* CUDSFunction::FindParamByName(const char* paramName) const
{
    if (paramName == nullptr) {
        return nullptr;
    }
    for (const auto& param : params_) {
        if (param->name == paramName) {
            return param.get();
        }
    }
    return nullptr;
}

CParam* CUDSFunction::AddParam(std::unique_ptr<CParam> param)
{
    if (!param) {
        return nullptr;
    }
    param->SetOwner(this);
    params_.push_back(std::move(param));
    return params_.back().get();
}

bool CUDSFunction::FindVTabRangeByText(const std::string& text, uint32_t& start, uint32_t& end) const
{
    if (owner_ == nullptr) {
        return false;
    }
    for (const auto& request : owner_->GetRequests()) {
        for (const auto& param : request->params_) {
            for (const auto& entry : param->GetVTab()) {
                if (entry->text == text) {
                    start = entry->rangeStart;
                    end = entry->rangeEnd;
                    return true;
                }
            }
        }
    }
    return false;
}

namespace {

// Places the parameters one after the other: each at its byte position when
// that lies ahead (a gap stays empty), or behind the index where its bits are
// still free (a field sharing the bytes of an earlier one), else where the
// one before ended. A selected case (not in the list itself), a field of a
// bit stream and a field whose length its value decides only move on to
// their byte position, as a structure does.
void PlaceParams(MessageWriter& writer, const CParam::ParamList& listed, const std::vector<CParam*>& effective)
{
    for (size_t at = 0; at < effective.size(); ++at) {
        CParam* param = effective[at];
        // Signed: a negative byte position names no byte.
        const int64_t bytePosition = param->bytePosition;
        const bool fixed = param->fieldKind == ParamFieldKind::Fixed;
        const bool last = at + 1 == effective.size();
        const uint64_t repeats = diag_limits::ArrayFactor(param->arraySizeMin);
        if (bytePosition >= 0) {
            if (param == listed[at].get()) {
                param->MoveWriterTo(writer, uint64_t(bytePosition));
            } else {
                writer.MoveTo(uint64_t(bytePosition));
            }
        }
        if (!fixed) {
            param->EncodeRepeated(writer, 1, 0, last);
            continue;
        }
        // A count sends the number of items of its list.
        if (param->IsItemCounter()) {
            param->EncodeRepeated(writer, repeats, 0, last);
            continue;
        }
        const uint32_t value = param->GetValue(0);
        // A structure is its members, each with its own byte order, coding
        // and place, also where it has only one.
        if ((value == 0 && param->GetValueStr()[0] == '\0') || !param->GetChildren().empty()) {
            param->EncodeRepeated(writer, repeats, 0, last);
            continue;
        }
        param->WriteElements(writer, value, repeats);
    }
}

// Folds the value texts of params, their children and cases into digest.
void DigestValues(const CParam::ParamList& params, uint32_t depth, uint64_t& digest)
{
    if (depth >= diag_limits::MaxParamNesting) {
        return;
    }
    for (const auto& param : params) {
        digest = (digest ^ std::hash<std::string_view>()(param->valueStr.view())) * 0x100000001B3u;
        DigestValues(param->GetChildren(), depth + 1, digest);
        DigestValues(param->GetCases(), depth + 1, digest);
    }
}

} // namespace

uint64_t CUDSFunction::ValuesDigest() const
{
    uint64_t digest = 0xCBF29CE484222325u;
    DigestValues(params_, 0, digest);
    return digest;
}

size_t CUDSFunction::Encode(unsigned char* buffer, size_t size, DiagNotes* notes)
{
    if (params_.empty()) {
        return 0;
    }
    // A length key sends the length of the field that names it.
    CParam::SetLengthKeys(params_);
    std::vector<CParam*> effective;
    effective.reserve(params_.size());
    for (const auto& param : params_) {
        if (param->isConditional) {
            // SelectCase returns the case itself or, out of range, the parameter.
            const size_t caseIndex = CParam::ChooseCaseIndex(params_, param->GetCases().size());
            effective.push_back(param->SelectOwnCase(caseIndex));
        } else {
            effective.push_back(param.get());
        }
    }

    // The length: each field after the one before, or at its byte position
    // when that lies further on; and at least up to the last byte a field
    // reaches (a field that starts inside a byte may need one more, a field
    // whose length its value decides may take more than its minimum).
    // Saturates at the cap instead of overflowing.
    uint64_t totalBits = 0;
    for (const CParam* param : effective) {
        const int64_t bytePosition = param->bytePosition;
        if (param->UsedBits() != MessageWriter::AllBits && bytePosition >= 0 && param->bitPosition >= 0) {
            // A field of a bit mask shares its bits with others: it reaches
            // where it ends, and not further for sharing bits before.
            const uint64_t end = uint64_t(bytePosition) * 8 + uint64_t(param->bitPosition) + param->MinimumBits();
            totalBits = std::max(totalBits, end);
            continue;
        }
        if (bytePosition > 0 && totalBits < uint64_t(bytePosition) * 8) {
            totalBits = uint64_t(bytePosition) * 8;
        }
        totalBits += param->MinimumBits();
        totalBits = std::min(totalBits, diag_limits::MaxMessageBits + 8);
    }
    // Every call measures, so the lines come from the measuring pass alone.
    // A message whose bytes would pass the bound of a message is not
    // encoded: its items are never cut, so every count says the items that
    // follow. The pass stops at the first byte past the bound. Nor is a
    // message that would take more steps than an encoding takes, whatever
    // its fields: what the steps left unwritten would go out as zeros under
    // a length that claims it. Nor one whose count codes no number of items
    // it may send, which would tell a reader of the message another number.
    using Unencoded = DiagNotes::Unencoded;
    uint64_t reach = (totalBits + 7) / 8;
    Unencoded unencoded = reach > diag_limits::MaxEncodedMessageBytes ? Unencoded::PastBound : Unencoded::No;
    const CParam* uncountable = nullptr;
    if (unencoded == Unencoded::No) {
        MessageWriter measure(nullptr, 0, diag_limits::MaxEncodedMessageBytes + 1, 0);
        measure.SetNotes(notes);
        PlaceParams(measure, params_, effective);
        reach = std::max(reach, measure.GetExtent());
        uncountable = measure.GetCountOfNoNumber();
        if (uncountable != nullptr) {
            unencoded = Unencoded::CountCodesNoNumber;
        } else if (reach > diag_limits::MaxEncodedMessageBytes || measure.HasPassed()) {
            unencoded = Unencoded::PastBound;
        } else if (measure.RanOutOfSteps()) {
            unencoded = Unencoded::TooManySteps;
        }
    }
    if (unencoded != Unencoded::No) {
        if (notes != nullptr) {
            notes->NoteUnencoded(unencoded, uncountable);
        }
        return 0;
    }
    const auto length = static_cast<size_t>(reach);
    if (buffer == nullptr) {
        return length;
    }

    const size_t writable = size == 0 ? length : std::min(size, length);
    std::memset(buffer, 0, writable);
    MessageWriter writer(buffer, writable, length, 0);
    PlaceParams(writer, params_, effective);
    return length;
}
