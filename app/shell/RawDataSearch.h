// The find bar's search by raw data on the diagnostic tree: the search text
// is read as the hex bytes that a request or response begins with, and every
// service one of whose messages begins with them is found. Each match is
// appended to the find result list together with the message parameter that
// the match is shown by (null when none), so the two lists stay paired, and a
// service is listed once.
#pragma once

#include "views/TwData.h"

#include <QList>

#include <cstdint>
#include <string>
#include <vector>

class IDiagnoseLib;
class IParam;
class IUDSFunction;
class QTreeWidget;
class QTreeWidgetItem;

class RawDataSearch {
public:
    // library may be null; records are the records of the tree's items; the
    // two lists are the window's (none owned).
    RawDataSearch(IDiagnoseLib* library, const std::vector<TwData>& records, QList<QTreeWidgetItem*>& results,
                  QList<IParam*>& parameters);

    // Searches the services of treeW; true when the result list is not empty
    // afterwards. Appends to the lists, never empties them.
    bool FindDataByRaw(std::string strToFind, QTreeWidget* treeW);

    // The unspaced comparison of every message of one service item; true when
    // one of them begins with the search.
    bool BuildRawDataAndCheckFind(std::string StringToFind, QTreeWidgetItem* UdsItem);

    // The spaced comparison of one response: an item whose message has the
    // search's first byte becomes a candidate; a whole match is a result.
    bool CompareStringRawInFunction(IUDSFunction* func, std::string strToFind, QTreeWidgetItem* udsItem,
                                    QList<QTreeWidgetItem*>* qList);

    // True when the search (no blanks) begins the message's hex digits; the
    // parameter walk from ParamIndex on picks the parameter the match is shown by.
    bool CompareStringRawInFunctionDeep(IUDSFunction* func, std::string strToFind, QTreeWidgetItem* udsItem,
                                        int iterator = 1, int ParamIndex = 0);

    // One step of the parameter walk: true when a plain parameter (or the
    // first such child of a structure) stands where the message's first
    // iterator bytes equal byteStringToFind.
    bool CompareStringRawInParam(IParam* param, IUDSFunction* func, std::string byteStringToFind, int iterator);

    // Bit fields and value tables never decide a raw-data match.
    bool CompareStringRawInParamSmallerThanByte(IParam* param, IUDSFunction* func, std::string byteStringToFind,
                                                int iterator, int paramIterator = 0);
    bool CompareStringRawInValueTable(IParam* param, IUDSFunction* func, std::string byteStringToFind, int iterator);

    // The message's encoded bytes as "%02X " each; empty when it encodes to nothing.
    static std::string FormatParamRawData(IUDSFunction* func);

private:
    TwData RecordOf(QTreeWidgetItem* item) const;
    // The service items of the tree whose service has serviceId; each whose
    // request begins with the search is listed as a result at once.
    QList<QTreeWidgetItem*> MatchRequests(QTreeWidget* tree, const std::string& search, uint8_t serviceId);
    // The service items one of whose responses has the search's first byte;
    // a response that begins with the whole search is listed as a result at once.
    QList<QTreeWidgetItem*> MatchResponses(QTreeWidget* tree, const std::string& search);
    // Appends the service item with its parameter unless it is listed already.
    void AddResult(QTreeWidgetItem* item, IParam* parameter);
    // The message's hex digits without blanks, kept for the message last asked.
    const std::string& UnspacedText(IUDSFunction* func);
    // Calls visit for every service item of the tree: the children of the
    // top-level items that have a service, and the children of those that have none.
    template <typename Visit>
    void ForEachServiceItem(QTreeWidget* tree, Visit visit) const;

    IDiagnoseLib* library_;                // not owned
    const std::vector<TwData>& records_;   // not owned
    QList<QTreeWidgetItem*>& results_;     // not owned
    QList<IParam*>& parameters_;           // not owned
    IParam* matchedParameter_ = nullptr;   // the parameter of the message being walked
    IUDSFunction* textMessage_ = nullptr;  // the message of textUnspaced_
    std::string textUnspaced_;
};
