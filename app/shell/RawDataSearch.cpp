/*
 * A raw-data search runs in two passes over the service items of the tree. The first compares the
 * text as typed, blanks included, with the spaced hex of the messages; it lists whole matches at
 * once and collects candidates. The second, BuildRawDataAndCheckFind, takes the candidates not yet
 * listed and compares without blanks, walking the parameters to pick the one to show. Both passes
 * add through AddResult, which keeps the two result lists paired. matchedParameter_ carries the
 * chosen parameter from the depth of the walk back to the second pass.
 */
#include "RawDataSearch.h"

#include "quarvel/IDiagnoseLib.h"
#include "quarvel/IParam.h"
#include "quarvel/IUDSFunction.h"
#include "quarvel/IUDSService.h"

#include "util/TextUtil.h"
#include "util/TextUtilDesktop.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

// The first two characters as a hex number; reading stops at the first
// character that is no hex digit.
uint8_t FirstByte(const std::string& text)
{
    // "22 F1" gives 0x22 and "2G" gives 0x02. Text without a leading hex digit leaves value at 0.
    unsigned value = 0;
    std::from_chars(text.data(), text.data() + std::min<size_t>(2, text.size()), value, 16);
    return static_cast<uint8_t>(value);
}

std::string WithoutBlanks(std::string text)
{
    ReplaceAll(text, " ", "");
    return text;
}

} // namespace

// The records and both lists are held by reference, so they have to outlive this object.
RawDataSearch::RawDataSearch(IDiagnoseLib* library, const std::vector<TwData>& records,
                             QList<QTreeWidgetItem*>& results, QList<IParam*>& parameters)
    : library_(library), records_(records), results_(results), parameters_(parameters)
{
}

TwData RawDataSearch::RecordOf(QTreeWidgetItem* item) const
{
    if (item == nullptr) {
        return TwData();
    }
    bool ok = false;
    // Column 0 of an item holds the index of its record. A missing, non-numeric or too large index
    // yields an empty record, which callers see as an item without a service.
    const qulonglong index = item->data(0, Qt::UserRole).toULongLong(&ok);
    if (!ok || index >= records_.size()) {
        return TwData();
    }
    return records_[index];
}

void RawDataSearch::AddResult(QTreeWidgetItem* item, IParam* parameter)
{
    if (results_.contains(item)) {
        return;
    }
    // Matches and parameters are read by position: a parameter list shorter
    // than the results (a former search) is padded first.
    while (parameters_.size() < results_.size()) {
        parameters_.append(nullptr);
    }
    results_.append(item);
    parameters_.append(parameter);
}

const std::string& RawDataSearch::UnspacedText(IUDSFunction* func)
{
    // The parameter walk asks for the same message at every step; keeping the last text avoids
    // encoding it again each time.
    if (func != textMessage_) {
        textMessage_ = func;
        textUnspaced_ = WithoutBlanks(FormatParamRawData(func));
    }
    return textUnspaced_;
}

template <typename Visit>
void RawDataSearch::ForEachServiceItem(QTreeWidget* tree, Visit visit) const
{
    // The top-level items themselves are not tested, and nothing below a service item is visited.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tree->topLevelItem(i);
        for (int j = 0; j < top->childCount(); ++j) {
            QTreeWidgetItem* child = top->child(j);
            const TwData record = RecordOf(child);
            if (record.service != nullptr) {
                visit(child, record.service);
                continue;
            }
            for (int k = 0; k < child->childCount(); ++k) {
                QTreeWidgetItem* grandChild = child->child(k);
                const TwData grandRecord = RecordOf(grandChild);
                if (grandRecord.service != nullptr) {
                    visit(grandChild, grandRecord.service);
                }
            }
        }
    }
}

bool RawDataSearch::FindDataByRaw(std::string strToFind, QTreeWidget* treeW)
{
    // The messages are formatted with upper-case digits, so "22f190" has to become "22F190" to
    // match.
    const std::string search = ToUpper(strToFind);
    const uint8_t firstByte = FirstByte(search);
    QList<QTreeWidgetItem*> candidates;
    if (treeW != nullptr && library_ != nullptr && library_->GetEcu(0) != nullptr) {
        // A request service id searches its services' requests; any other
        // first byte (or one that no service has) the responses of every service.
        if (library_->GetServiceName(firstByte) != nullptr) {
            candidates = MatchRequests(treeW, search, firstByte);
        }
        // Also taken when the service id is known but no item in the tree has it.
        if (candidates.isEmpty()) {
            candidates = MatchResponses(treeW, search);
        }
    }
    // Example: "22F190" misses the spaced text "22 F1 90 " in the first pass; its item is a
    // candidate, however, and matches here once the blanks are gone.
    for (QTreeWidgetItem* candidate : candidates) {
        if (!results_.contains(candidate)) {
            BuildRawDataAndCheckFind(search, candidate);
        }
    }
    // Matches left in the list by an earlier search count too.
    return !results_.isEmpty();
}

QList<QTreeWidgetItem*> RawDataSearch::MatchRequests(QTreeWidget* tree, const std::string& search, uint8_t serviceId)
{
    QList<QTreeWidgetItem*> candidates;
    ForEachServiceItem(tree, [&](QTreeWidgetItem* item, IUDSService* service) {
        if (service->GetServiceId() != serviceId) {
            return;
        }
        // Every item with the service id becomes a candidate, whether or not a request matches, so
        // the second pass can check it without blanks, responses included.
        candidates.append(item);
        for (size_t i = 0; i < service->GetRequestCount(); ++i) {
            IUDSFunction* request = service->GetRequest(i);
            if (request != nullptr && FormatParamRawData(request).substr(0, search.size()) == search) {
                // If several requests match, the first one's parameter stays, since AddResult
                // ignores an item already listed.
                AddResult(item, request->GetParam(0));
            }
        }
    });
    return candidates;
}

QList<QTreeWidgetItem*> RawDataSearch::MatchResponses(QTreeWidget* tree, const std::string& search)
{
    QList<QTreeWidgetItem*> candidates;
    ForEachServiceItem(tree, [&](QTreeWidgetItem* item, IUDSService* service) {
        for (size_t i = 0; i < service->GetPositiveResponseCount(); ++i) {
            CompareStringRawInFunction(service->GetPositiveResponse(i), search, item, &candidates);
        }
        for (size_t i = 0; i < service->GetNegativeResponseCount(); ++i) {
            CompareStringRawInFunction(service->GetNegativeResponse(i), search, item, &candidates);
        }
    });
    return candidates;
}

bool RawDataSearch::BuildRawDataAndCheckFind(std::string StringToFind, QTreeWidgetItem* UdsItem)
{
    const std::string search = WithoutBlanks(std::move(StringToFind));
    IUDSService* service = RecordOf(UdsItem).service;
    if (service == nullptr) {
        return false;
    }
    bool found = false;
    // The first message of each kind that begins with the search; the
    // service is listed with the parameter of the first match.
    const auto checkKind = [&](size_t count, IUDSFunction* (IUDSService::*get)(size_t) const) {
        for (size_t i = 0; i < count; ++i) {
            // The walk stores a parameter only while this is null, so a leftover from the previous
            // message would be listed for this one.
            matchedParameter_ = nullptr;
            if (CompareStringRawInFunctionDeep((service->*get)(i), search, UdsItem, 1, 0)) {
                // The parameter may still be null here: the text can match although the walk met
                // no plain parameter.
                AddResult(UdsItem, matchedParameter_);
                found = true;
                return;
            }
        }
    };
    checkKind(service->GetRequestCount(), &IUDSService::GetRequest);
    checkKind(service->GetPositiveResponseCount(), &IUDSService::GetPositiveResponse);
    checkKind(service->GetNegativeResponseCount(), &IUDSService::GetNegativeResponse);
    matchedParameter_ = nullptr;
    return found;
}

bool RawDataSearch::CompareStringRawInFunction(IUDSFunction* func, std::string strToFind, QTreeWidgetItem* udsItem,
                                               QList<QTreeWidgetItem*>* qList)
{
    if (func == nullptr || udsItem == nullptr || func->GetParamCount() == 0) {
        return false;
    }
    const std::string text = FormatParamRawData(func).substr(0, strToFind.size());
    // For the search "62 F1", a message "62 01 " shares the first byte and makes the item a
    // candidate only; "62 F1 90 " is a whole match.
    if (text.substr(0, 2) != strToFind.substr(0, 2)) {
        return false;
    }
    if (qList != nullptr && !qList->contains(udsItem)) {
        qList->append(udsItem);
    }
    if (text != strToFind) {
        return false;
    }
    AddResult(udsItem, func->GetParam(0));
    return true;
}

bool RawDataSearch::CompareStringRawInFunctionDeep(IUDSFunction* func, std::string strToFind,
                                                   QTreeWidgetItem* udsItem, int iterator, int ParamIndex)
{
    // This also ends the recursion once ParamIndex has passed the last parameter.
    if (func == nullptr || ParamIndex < 0 || iterator < 1 || static_cast<size_t>(ParamIndex) >= func->GetParamCount()) {
        return false;
    }
    bool result = false;
    const size_t searchLength = strToFind.size();
    // iterator counts the message bytes covered so far, at two hex digits each. The walk goes on
    // only while the search is long enough to cover them.
    if (searchLength >= 2 * static_cast<size_t>(iterator)) {
        IParam* param = func->GetParam(static_cast<size_t>(ParamIndex));
        if (CompareStringRawInParam(param, func, strToFind.substr(0, 2 * static_cast<size_t>(iterator)), iterator)) {
            size_t nextBytes = 0;
            if (IParam* next = func->GetParam(static_cast<size_t>(ParamIndex) + 1)) {
                // Bits are rounded up to whole bytes: 12 bits count as 2.
                nextBytes = (static_cast<size_t>(next->GetBitLength()) + 7) / 8;
            }
            // A next parameter that reaches past the end of the search is shortened, but not below
            // one byte. With "22F190" (6 digits), iterator 1 and a 4-byte parameter, nextBytes
            // falls from 4 to 2, since 2 * (1 + 2) = 6 fits.
            while (2 * (static_cast<size_t>(iterator) + nextBytes) > searchLength && nextBytes >= 2) {
                --nextBytes;
            }
            result = CompareStringRawInFunctionDeep(func, strToFind, udsItem,
                                                    iterator + static_cast<int>(nextBytes), ParamIndex + 1);
        }
    }
    // This prefix comparison alone decides the result, and the deeper calls end in the same one.
    // The walk above matters only for the parameter it leaves in matchedParameter_.
    const std::string& message = UnspacedText(func);
    if (searchLength <= message.size() && message.compare(0, searchLength, strToFind) == 0) {
        result = true;
    }
    return result;
}

bool RawDataSearch::CompareStringRawInParam(IParam* param, IUDSFunction* func, std::string byteStringToFind,
                                            int iterator)
{
    if (param == nullptr || func == nullptr) {
        return false;
    }
    if (param->GetChildCount() != 0) {
        if (param->GetBitLength() <= 8) {
            return CompareStringRawInParamSmallerThanByte(param, func, byteStringToFind, iterator);
        }
        // All children are tried at the same byte count; the first that accepts ends the loop.
        for (size_t i = 0; i < param->GetChildCount(); ++i) {
            if (CompareStringRawInParam(param->GetChild(i), func, byteStringToFind, iterator)) {
                return true;
            }
        }
        return false;
    }
    if (param->GetVTabValueCount() != 0) {
        return CompareStringRawInValueTable(param, func, byteStringToFind, iterator);
    }
    if (param->IsConditional() && param->GetCaseCount() > 0) {
        return false;
    }
    // The value only has to be present. What is compared below is the start of the whole message,
    // not this value.
    const char* value = param->GetValueStr();
    if (value == nullptr || *value == '\0') {
        return false;
    }
    const std::string& message = UnspacedText(func);
    const size_t length = 2 * static_cast<size_t>(iterator);
    if (message.substr(0, length) != byteStringToFind) {
        return false;
    }
    // The first plain parameter reached is kept; later steps of the walk do not replace it.
    if (matchedParameter_ == nullptr) {
        matchedParameter_ = param;
    }
    return true;
}

bool RawDataSearch::CompareStringRawInParamSmallerThanByte(IParam*, IUDSFunction*, std::string, int, int)
{
    // False stops the walk at this parameter, but the prefix comparison in
    // CompareStringRawInFunctionDeep can still find the message.
    return false;
}

bool RawDataSearch::CompareStringRawInValueTable(IParam*, IUDSFunction*, std::string, int)
{
    // As with bit fields, only the walk ends here, not the search of the message.
    return false;
}

std::string RawDataSearch::FormatParamRawData(IUDSFunction* func)
{
    if (func == nullptr) {
        return std::string();
    }
    // The first call, without a buffer, asks for the size; the second fills the buffer.
    const size_t length = func->Encode(nullptr, 0);
    if (length == 0) {
        return std::string();
    }
    std::vector<unsigned char> bytes(length);
    // Capped at the buffer size, so a larger count from the second call cannot make the formatting
    // read past the end.
    const size_t written = std::min(func->Encode(bytes.data(), bytes.size()), bytes.size());
    return BytesToHexSpaced(bytes.data(), written);
}
