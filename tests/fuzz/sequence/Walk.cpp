// The walk from the root: every object the interfaces reach through getters
// that neither convert nor log, each count checked against its list (every
// index below it gives an object, the index equal to it gives null) and
// every name read. The links of a DBC file are compared list by list, by
// pointer, before any getter of the objects listed is called, so that a
// list still holding a destroyed object is named instead of read.
#include "fuzz/sequence/Sequence.h"

#include "quarvel/IArxmlCluster.h"
#include "quarvel/IArxmlPdu.h"
#include "quarvel/IDbcAttribute.h"
#include "quarvel/IDbcAttributeDefinition.h"
#include "quarvel/IDbcEnvironmentVariable.h"
#include "quarvel/IDbcMessage.h"
#include "quarvel/IDbcNode.h"
#include "quarvel/IDbcSignal.h"
#include "quarvel/IDbcSignalGroup.h"
#include "quarvel/IDbcValueTable.h"
#include "quarvel/IDTC.h"
#include "quarvel/IDTCStatusFlag.h"
#include "quarvel/IDiagnoseLib.h"
#include "quarvel/IECU.h"
#include "quarvel/IExtDocument.h"
#include "quarvel/IFunctionalClass.h"
#include "quarvel/ILdfDiagnosticFrame.h"
#include "quarvel/ILdfDiagnosticSignal.h"
#include "quarvel/ILdfEventTriggeredFrame.h"
#include "quarvel/ILdfNode.h"
#include "quarvel/ILdfScheduleTable.h"
#include "quarvel/ILdfSignalEncodingType.h"
#include "quarvel/ILdfSignalGroup.h"
#include "quarvel/ILdfSignalRepresentation.h"
#include "quarvel/ILdfSporadicFrame.h"
#include "quarvel/ILdfStandardSignal.h"
#include "quarvel/ILdfUnconditionalFrame.h"
#include "quarvel/INetAttribute.h"
#include "quarvel/INetConfig.h"
#include "quarvel/INetConfigArxmlFile.h"
#include "quarvel/INetConfigDbcFile.h"
#include "quarvel/INetConfigLdfFile.h"
#include "quarvel/INetDataBase.h"
#include "quarvel/INetEcu.h"
#include "quarvel/INetMessage.h"
#include "quarvel/INetSignal.h"
#include "quarvel/INetVTabValue.h"
#include "quarvel/IParam.h"
#include "quarvel/IUDSFunction.h"
#include "quarvel/IUDSService.h"
#include "quarvel/IVTabValue.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace fuzzseq {
namespace {

// A walk's findings and the snapshot it writes.
class Walker {
public:
    // The snapshot string is borrowed and may be null. With null the walk still runs and checks
    // everything, but Put stores no text.
    explicit Walker(std::string* snapshot) : snapshot_(snapshot) {}

    // Holds the first failure. Fail does not stop the walk by itself, so the walking functions
    // look at this field, or return right after calling Fail, before they read objects that depend
    // on the failed check.
    std::optional<Finding> finding;
    // Set once a one-sided link has been named. WalkAll hands it out through its notes argument,
    // separately from the finding.
    bool noted = false;

    // Records a failure and gives false. Later failures are dropped, so the detail kept is the one
    // nearest the cause and not a consequence of it, and callers may go on after a failure without
    // losing the first.
    bool Fail(const std::string& detail)
    {
        if (!finding) {
            finding = Finding{"the walk from the root succeeds and the DBC links agree", detail};
        }
        return false;
    }

    // A one-sided link of a format other than DBC: named, not a finding.
    void OneSided(const std::string& detail)
    {
        // The finding stays unset here, so the walk goes on past a one-sided link and can still
        // succeed.
        noted = true;
        Note(detail);
    }

    // Reads a text to its end, so that a dangling or unterminated one shows.
    std::string Text(const char* text, const char* what)
    {
        // Null counts as a failure but yields an empty string, so callers can join the result into
        // a line without a test of their own. Otherwise the conversion to std::string on return is
        // what reads the text up to its terminator.
        if (text == nullptr) {
            Fail(std::string(what) + " gives null");
            return "";
        }
        return text;
    }

    // The list of count objects got(i): none null below the count, null at it.
    template <class T>
    std::vector<T*> List(size_t count, const std::function<T*(size_t)>& get, const std::string& what)
    {
        // With a count of 3, get(0), get(1) and get(2) must give objects and get(3) must give
        // null. The count is taken once by the caller, before the first object is fetched, and the
        // pointers are collected without being dereferenced.
        std::vector<T*> result;
        // The cap bounds time and memory when a count is absurdly large. With a count of 250000
        // the indexes from 100000 on are not fetched, yet the check at the count below still asks
        // for index 250000.
        const size_t shown = std::min<size_t>(count, 100000);
        for (size_t i = 0; i < shown; ++i) {
            T* object = get(i);
            // A null below the count ends the list early, so the result can be shorter than the
            // count. Code that runs over the result, or over a second list kept parallel to it,
            // must go by the vector's size and not by the interface's count.
            if (object == nullptr) {
                Fail(what + " " + std::to_string(i) + " of " + std::to_string(count) + " is null");
                return result;
            }
            result.push_back(object);
        }
        // An object at the count means that the count and the getter disagree about where the list
        // ends. The objects gathered so far are still returned.
        if (get(count) != nullptr) {
            Fail(what + " at the count " + std::to_string(count) + " is not null");
        }
        return result;
    }

    void Put(const std::string& line)
    {
        // The newline is added here, so callers pass a line without its last one. A text of
        // several lines is appended as it stands, and an empty one leaves no blank line behind.
        if (snapshot_ != nullptr && !line.empty()) {
            *snapshot_ += line + "\n";
        }
    }

private:
    std::string* snapshot_;
};

// Compares addresses and does not dereference either side, which is what lets it be asked about a
// pointer whose object may be gone. Pass a pointer of the list's own interface type: a pointer to
// another base of the same object can have a different address once it becomes a void pointer. The
// search is linear, so checking one list against another costs the product of their lengths.
template <class T>
bool Holds(const std::vector<T*>& list, const void* object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

// Works for anything with GetAttributesCount and GetAttribute: here the file, its messages,
// signals, nodes and environment variables.
template <class Owner>
void DbcAttributes(Walker& w, const Owner& owner, const std::string& where)
{
    for (IDbcAttribute* attribute : w.List<IDbcAttribute>(
             owner.GetAttributesCount(), [&](size_t i) { return owner.GetAttribute(i); }, where + " attribute")) {
        w.Text(attribute->GetName(), "attribute name");
        w.Text(attribute->GetValue(), "attribute value");
        // An attribute without a definition is accepted; only a definition that exists has its
        // name read.
        if (IDbcAttributeDefinition* definition = attribute->GetDefinition()) {
            w.Text(definition->GetName(), "definition name");
        }
    }
}

// Runs in three stages whose order matters: collect the lists as pointers, check by address that
// they agree, then call the getters of signals and follow the links in both directions. Moving a
// signal getter into the first two stages would read an object before it is known to belong to a
// message. Nothing here goes into the snapshot; the function only checks.
void WalkDbc(Walker& w, const INetConfigDbcFile& file, const std::string& where)
{
    // The lists first, as pointers.
    const auto messages = w.List<IDbcMessage>(
        file.GetMessagesCount(), [&](size_t i) { return file.GetMessage(i); }, where + " message");
    // The file's own signal list is kept apart from the signals reached through messages, because
    // the two are compared with each other below.
    const auto fileSignals = w.List<IDbcSignal>(
        file.GetSignalsCount(), [&](size_t i) { return file.GetSignal(i); }, where + " signal");
    const auto nodes = w.List<IDbcNode>(file.GetNodesCount(), [&](size_t i) { return file.GetNode(i); }, where + " node");
    // Parallel to messages: signalsOf[m] holds the signals of messages[m].
    std::vector<std::vector<IDbcSignal*>> signalsOf;
    // The signals of all messages together. The later stages take this as the set of living
    // signals, and a signal pointer found elsewhere must be in it before it is read.
    std::vector<IDbcSignal*> allSignals;
    for (size_t m = 0; m < messages.size(); ++m) {
        const IDbcMessage& message = *messages[m];
        signalsOf.push_back(w.List<IDbcSignal>(
            message.GetSignalsCount(), [&](size_t i) { return message.GetSignal(i); },
            where + " message " + std::to_string(m) + " signal"));
        allSignals.insert(allSignals.end(), signalsOf.back().begin(), signalsOf.back().end());
    }
    // One entry for each node, parallel to nodes. The members are filled by position below, and tx
    // and rxMessages have the same type, so swapping them in one place would still compile.
    struct NodeLists {
        std::vector<IDbcMessage*> tx, rxMessages;
        std::vector<IDbcSignal*> rxSignals;
    };
    std::vector<NodeLists> nodeLists;
    for (size_t n = 0; n < nodes.size(); ++n) {
        const IDbcNode& node = *nodes[n];
        const std::string at = where + " node " + std::to_string(n);
        nodeLists.push_back(NodeLists{
            w.List<IDbcMessage>(node.GetTxMessagesCount(), [&](size_t i) { return node.GetTxMessage(i); }, at + " sent message"),
            w.List<IDbcMessage>(node.GetRxMessagesCount(), [&](size_t i) { return node.GetRxMessage(i); },
                                at + " received message"),
            w.List<IDbcSignal>(node.GetRxSignalsCount(), [&](size_t i) { return node.GetRxSignal(i); },
                               at + " received signal")});
    }
    // After a failure the lists may be cut short, and comparing them would report differences that
    // come from the cut. It also keeps the later stages from reading objects out of lists already
    // known to be wrong.
    if (w.finding) {
        return;
    }
    // Every list holds objects of the file's own lists.
    for (size_t i = 0; i < fileSignals.size(); ++i) {
        // Only the address and the index go into the report, since the signal itself may no longer
        // exist and its name cannot be asked for.
        if (!Holds(allSignals, fileSignals[i])) {
            w.Fail(where + ": the file's signal " + std::to_string(i) + " of " + std::to_string(fileSignals.size()) +
                   " is the signal of no message (destroyed?)");
            return;
        }
    }
    // An empty file list is accepted even when messages hold signals. As soon as it has one entry,
    // it must hold the signals of all messages: with messages holding A and B, a file list of A
    // alone fails on B, while an empty one passes.
    if (!fileSignals.empty()) {
        for (const IDbcSignal* signal : allSignals) {
            if (!Holds(fileSignals, signal)) {
                w.Fail(where + ": a message's signal is not in the file's signals");
                return;
            }
        }
    }
    for (size_t n = 0; n < nodes.size(); ++n) {
        const std::string at = where + " node " + std::to_string(n);
        for (size_t i = 0; i < nodeLists[n].rxSignals.size(); ++i) {
            // Checked against the signals of messages and not against the file's list, which may
            // be empty without that being a failure.
            if (!Holds(allSignals, nodeLists[n].rxSignals[i])) {
                w.Fail(at + ": received signal " + std::to_string(i) + " of " +
                       std::to_string(nodeLists[n].rxSignals.size()) + " is the signal of no message (destroyed?)");
                return;
            }
        }
        // Sent and received messages follow the same rule, so both vectors go through one loop.
        // That a received message is also linked back to the node is not checked.
        for (const auto* list : {&nodeLists[n].tx, &nodeLists[n].rxMessages}) {
            for (const IDbcMessage* message : *list) {
                if (!Holds(messages, message)) {
                    w.Fail(at + ": lists a message that is not the file's");
                    return;
                }
            }
        }
    }
    for (size_t m = 0; m < messages.size(); ++m) {
        const IDbcMessage& message = *messages[m];
        for (size_t g = 0; g < message.GetSignalGroupsCount(); ++g) {
            const IDbcSignalGroup* group = message.GetSignalGroup(g);
            // Groups are fetched directly and not through List, so a null below the count is
            // caught here, and the getter is not asked for the index at the count.
            if (group == nullptr) {
                w.Fail(where + ": a signal group is null");
                return;
            }
            for (size_t k = 0; k < group->GetSignalsCount(); ++k) {
                // Looks in the signals of this one message, not in those of the whole file: a
                // group of message 0 that lists a signal of message 1 fails. A null signal fails
                // too, because List puts no nulls into signalsOf.
                if (!Holds(signalsOf[m], group->GetSignal(k))) {
                    w.Fail(where + ": signal group " + std::to_string(g) + " of message " + std::to_string(m) +
                           " lists a signal its message does not hold");
                    return;
                }
            }
        }
    }
    // Then the objects themselves and the links both ways.
    auto nodeName = [&](const IDbcNode* node) { return std::string("\"") + node->GetName() + "\""; };
    // The signals read from here on have passed the address checks above. Nodes reached from a
    // message or a signal are looked up in nodes first, before nodeName asks them for a name.
    for (size_t m = 0; m < messages.size(); ++m) {
        const IDbcMessage& message = *messages[m];
        const std::string at = where + " message " + std::to_string(m) + " \"" + w.Text(message.GetName(), "name") + "\"";
        w.Text(message.GetComment(), "comment");
        DbcAttributes(w, message, at);
        // A message may have no sender. One that has a sender must be listed as sent by that node,
        // and the loop over the nodes below checks the opposite direction.
        const IDbcNode* sender = message.GetSender();
        if (sender != nullptr) {
            // The distance from the start is the node's index, which also selects its entry in
            // nodeLists. For a pointer not found it equals the size: with 3 nodes, 0 to 2 are hits
            // and 3 means that the sender is no node of the file.
            const size_t n = std::find(nodes.begin(), nodes.end(), sender) - nodes.begin();
            if (n == nodes.size()) {
                w.Fail(at + ": its sender is no node of the file");
                return;
            }
            if (!Holds(nodeLists[n].tx, &message)) {
                w.Fail(at + ": its sender " + nodeName(sender) + " does not list it as sent");
                return;
            }
        }
        // Transmitters need only be nodes of the file. Unlike the sender, they are not required to
        // list the message as sent.
        const auto transmitters = w.List<IDbcNode>(
            message.GetTransmittersCount(), [&](size_t i) { return message.GetTransmitter(i); }, at + " transmitter");
        for (const IDbcNode* node : transmitters) {
            if (!Holds(nodes, node)) {
                w.Fail(at + ": a transmitter is no node of the file");
                return;
            }
        }
        for (const IDbcSignal* signal : signalsOf[m]) {
            const std::string sat = at + " signal \"" + w.Text(signal->GetName(), "name") + "\"";
            w.Text(signal->GetUnit(), "unit");
            w.Text(signal->GetComment(), "comment");
            w.Text(signal->GetMultiplexIndicator(), "indicator");
            w.Text(signal->GetFactorText(), "factor");
            for (size_t v = 0; v < signal->GetValueDescriptionsCount(); ++v) {
                w.Text(signal->GetValueDescription(v), "value description");
            }
            DbcAttributes(w, *signal, sat);
            // A signal that names no message passes; one that names a message other than the one
            // holding it does not.
            if (signal->GetMessage() != &message && signal->GetMessage() != nullptr) {
                w.Fail(sat + ": names another message as its own");
                return;
            }
            const auto receivers = w.List<IDbcNode>(
                signal->GetReceiversCount(), [&](size_t i) { return signal->GetReceiver(i); }, sat + " receiver");
            for (const IDbcNode* receiver : receivers) {
                // Same lookup as for the sender: the index leads to the receiver's own lists, and
                // the size means not found. The test must come before nodeLists[n] is used, which
                // would otherwise be read past its end.
                const size_t n = std::find(nodes.begin(), nodes.end(), receiver) - nodes.begin();
                if (n == nodes.size()) {
                    w.Fail(sat + ": a receiver is no node of the file");
                    return;
                }
                if (!Holds(nodeLists[n].rxSignals, signal)) {
                    w.Fail(sat + ": its receiver " + nodeName(receiver) + " does not list it as received");
                    return;
                }
            }
        }
    }
    // The opposite direction: what a node lists must name that node in return. The loop over
    // messages would miss a node that still lists a message or signal which has dropped its link
    // to it.
    for (size_t n = 0; n < nodes.size(); ++n) {
        const IDbcNode& node = *nodes[n];
        const std::string at = where + " node " + std::to_string(n) + " \"" + w.Text(node.GetName(), "name") + "\"";
        w.Text(node.GetComment(), "comment");
        DbcAttributes(w, node, at);
        for (const IDbcMessage* message : nodeLists[n].tx) {
            // Being the sender or one of the transmitters is enough. If the sender is another node
            // and transmitter 1 is this one, the loop below sets names at t = 1 and stops; if the
            // sender matches, the loop does not run at all.
            bool names = message->GetSender() == &node;
            for (size_t t = 0; !names && t < message->GetTransmittersCount(); ++t) {
                names = message->GetTransmitter(t) == &node;
            }
            if (!names) {
                w.Fail(at + ": lists message \"" + std::string(message->GetName()) +
                       "\" as sent, which names it neither sender nor transmitter");
                return;
            }
        }
        for (const IDbcSignal* signal : nodeLists[n].rxSignals) {
            // HasReceiver takes a non-const pointer. The node came from the list as non-const, so
            // the cast merely removes the const added by the reference above.
            if (!signal->HasReceiver(const_cast<IDbcNode*>(&node))) {
                w.Fail(at + ": lists signal \"" + std::string(signal->GetName()) +
                       "\" as received, which does not name it receiver");
                return;
            }
        }
    }
    // Value tables, environment variables and definitions have no links to compare, so their
    // entries are counted by List and their texts read.
    for (IDbcValueTable* table : w.List<IDbcValueTable>(
             file.GetValueTablesCount(), [&](size_t i) { return file.GetValueTable(i); }, where + " value table")) {
        w.Text(table->GetName(), "name");
        for (size_t v = 0; v < table->GetValueDescriptionsCount(); ++v) {
            w.Text(table->GetValueDescription(v), "value description");
        }
    }
    for (IDbcEnvironmentVariable* variable : w.List<IDbcEnvironmentVariable>(
             file.GetEnvironmentVariablesCount(), [&](size_t i) { return file.GetEnvironmentVariable(i); },
             where + " environment variable")) {
        w.Text(variable->GetName(), "name");
        DbcAttributes(w, *variable, where + " variable");
    }
    for (IDbcAttributeDefinition* definition : w.List<IDbcAttributeDefinition>(
             file.GetAttributeDefinitionsCount(), [&](size_t i) { return file.GetAttributeDefinition(i); },
             where + " definition")) {
        w.Text(definition->GetName(), "name");
        w.Text(definition->GetDefaultValue(), "default");
    }
    // The file carries attributes of its own, beside those of the objects in it.
    DbcAttributes(w, file, where);
    w.Text(file.GetNetworkName(), "network name");
    w.Text(file.GetComment(), "comment");
}

// Counts, nulls and null texts fail here as they do for a DBC file, but links that disagree are
// passed to OneSided, which leaves the walk successful. Like WalkDbc, it writes nothing into the
// snapshot.
void WalkLdf(Walker& w, const INetConfigLdfFile& file, const std::string& where)
{
    // The standard signals and unconditional frames are the two sets against which links are
    // checked further down. The general signal and frame lists that follow serve for their counts
    // and names.
    const auto standard = w.List<ILdfStandardSignal>(
        file.GetStandardSignalsCount(), [&](size_t i) { return file.GetStandardSignal(i); }, where + " standard signal");
    const auto unconditional = w.List<ILdfUnconditionalFrame>(
        file.GetUnconditionalFramesCount(), [&](size_t i) { return file.GetUnconditionalFrame(i); },
        where + " unconditional frame");
    const auto signals =
        w.List<ILdfSignal>(file.GetSignalsCount(), [&](size_t i) { return file.GetSignal(i); }, where + " signal");
    const auto frames =
        w.List<ILdfFrame>(file.GetFramesCount(), [&](size_t i) { return file.GetFrame(i); }, where + " frame");
    const auto nodes = w.List<ILdfNode>(file.GetNodesCount(), [&](size_t i) { return file.GetNode(i); }, where + " node");
    // The link checks below need complete lists; with a list cut short, sound links would be
    // reported as leading outside the file.
    if (w.finding) {
        return;
    }
    // Links to objects of none of the file's lists are named, not read.
    auto standardLink = [&](const ILdfStandardSignal* signal, const std::string& what) {
        // True means that the signal is present and in the file's list, so the caller may call its
        // getters. Null gives false without a note, and a signal outside the list gives false with
        // one.
        if (signal != nullptr && !Holds(standard, signal)) {
            w.OneSided(where + ": " + what + " lists a signal that is none of the file's");
            return false;
        }
        return signal != nullptr;
    };
    auto frameLink = [&](const ILdfUnconditionalFrame* frame, const std::string& what) {
        // The same contract as standardLink, for frames: only true permits the caller to
        // dereference the pointer.
        if (frame != nullptr && !Holds(unconditional, frame)) {
            w.OneSided(where + ": " + what + " lists a frame that is none of the file's");
            return false;
        }
        return frame != nullptr;
    };
    for (const ILdfUnconditionalFrame* frame : unconditional) {
        const std::string at = "frame \"" + w.Text(frame->GetName(), "name") + "\"";
        for (size_t i = 0; i < frame->GetSignalsCount(); ++i) {
            const ILdfStandardSignal* signal = frame->GetSignal(i);
            // The order of the two conditions matters: the membership test has to succeed before
            // GetFrame is called on the signal.
            if (standardLink(signal, at) && signal->GetFrame() != frame) {
                w.OneSided(where + ": " + at + " carries a signal that names another frame");
            }
        }
    }
    for (const ILdfNode* node : nodes) {
        const std::string at = "node \"" + w.Text(node->GetName(), "name") + "\"";
        for (size_t i = 0; i < node->GetPublishedFramesCount(); ++i) {
            const ILdfUnconditionalFrame* frame = node->GetPublishedFrame(i);
            // A published frame must name this node as publisher. As above, the frame is asked
            // only after its address was found in the file's list.
            if (frameLink(frame, at) && frame->GetPublisher() != node) {
                w.OneSided(where + ": " + at + " publishes a frame that names another publisher");
            }
        }
        for (size_t i = 0; i < node->GetSubscribedFramesCount(); ++i) {
            // The result is dropped because subscribed frames, like the subscribed signals below,
            // are checked for membership alone; no link back to the node is compared.
            frameLink(node->GetSubscribedFrame(i), at);
        }
        for (size_t i = 0; i < node->GetSubscribedSignalsCount(); ++i) {
            standardLink(node->GetSubscribedSignal(i), at);
        }
    }
    for (const ILdfStandardSignal* signal : standard) {
        w.Text(signal->GetName(), "name");
        w.Text(signal->GetDataTypeName(), "data type");
        // The frame is not read here, so a signal without a frame passes and one whose frame lies
        // outside the file leaves a note.
        frameLink(signal->GetFrame(), "a signal");
    }
    for (const ILdfSignal* signal : signals) {
        w.Text(signal->GetName(), "name");
    }
    for (const ILdfFrame* frame : frames) {
        w.Text(frame->GetName(), "name");
    }
    for (size_t i = 0; i < file.GetEventTriggeredFramesCount(); ++i) {
        const ILdfEventTriggeredFrame* frame = file.GetEventTriggeredFrame(i);
        // A null frame is skipped through the loop condition and is not a failure, unlike in the
        // lists that go through List. The sporadic frames below are handled alike.
        for (size_t f = 0; frame != nullptr && f < frame->GetFramesCount(); ++f) {
            frameLink(frame->GetFrame(f), "an event-triggered frame");
        }
    }
    for (size_t i = 0; i < file.GetSporadicFramesCount(); ++i) {
        const ILdfSporadicFrame* frame = file.GetSporadicFrame(i);
        for (size_t f = 0; frame != nullptr && f < frame->GetFramesCount(); ++f) {
            frameLink(frame->GetFrame(f), "a sporadic frame");
        }
    }
    for (const ILdfDiagnosticFrame* frame : w.List<ILdfDiagnosticFrame>(
             file.GetDiagnosticFramesCount(), [&](size_t i) { return file.GetDiagnosticFrame(i); },
             where + " diagnostic frame")) {
        w.Text(frame->GetName(), "name");
    }
    for (const ILdfScheduleTable* table : w.List<ILdfScheduleTable>(
             file.GetScheduleTablesCount(), [&](size_t i) { return file.GetScheduleTable(i); }, where + " schedule")) {
        w.Text(table->GetName(), "name");
        // The returned list is dropped; the call is made for List's checks of the tasks against
        // their count.
        w.List<ITask>(table->GetTasksCount(), [&](size_t i) { return table->GetTask(i); }, where + " task");
    }
    for (const ILdfSignalGroup* group : w.List<ILdfSignalGroup>(
             file.GetSignalGroupsCount(), [&](size_t i) { return file.GetSignalGroup(i); }, where + " group")) {
        // Groups, encoding types and representations refer to signals owned by the file, so their
        // entries are checked by address and not read again.
        for (size_t i = 0; i < group->GetSignalsCount(); ++i) {
            standardLink(group->GetSignal(i), "a signal group");
        }
    }
    for (const ILdfSignalEncodingType* type : w.List<ILdfSignalEncodingType>(
             file.GetSignalEncodingTypesCount(), [&](size_t i) { return file.GetSignalEncodingType(i); },
             where + " encoding type")) {
        w.Text(type->GetName(), "name");
        for (size_t i = 0; i < type->GetSignalsCount(); ++i) {
            standardLink(type->GetSignal(i), "an encoding type");
        }
    }
    for (const ILdfSignalRepresentation* representation : w.List<ILdfSignalRepresentation>(
             file.GetSignalRepresentationsCount(), [&](size_t i) { return file.GetSignalRepresentation(i); },
             where + " representation")) {
        for (size_t i = 0; i < representation->GetSignalsCount(); ++i) {
            standardLink(representation->GetSignal(i), "a signal representation");
        }
    }
    w.Text(file.GetNetworkName(), "network name");
}

// Lists and names only: no links between PDUs and clusters are followed, and nothing goes into the
// snapshot.
void WalkArxml(Walker& w, const INetConfigArxmlFile& file, const std::string& where)
{
    for (const IArxmlPdu* pdu :
         w.List<IArxmlPdu>(file.GetPduCount(), [&](size_t i) { return file.GetPdu(i); }, where + " PDU")) {
        w.Text(pdu->GetName(), "name");
    }
    for (const IArxmlCluster* cluster :
         w.List<IArxmlCluster>(file.GetClusterCount(), [&](size_t i) { return file.GetCluster(i); }, where + " cluster")) {
        w.Text(cluster->GetName(), "name");
    }
}

// Returns the attributes as text for the end of a snapshot line, with a space before each, so it
// can be appended directly: two attributes give " a=1 b=2", none gives an empty string.
template <class Owner>
std::string NetAttributes(Walker& w, const Owner& owner, const std::string& where)
{
    std::string text;
    for (const INetAttribute* attribute : w.List<INetAttribute>(
             owner.GetAttributeCount(), [&](size_t i) { return owner.GetAttribute(i); }, where + " attribute")) {
        text += " " + w.Text(attribute->GetName(), "name") + "=" + w.Text(attribute->GetValue(), "value");
    }
    // Properties are read and checked like attributes but left out of the returned text, so a
    // difference in them does not show in the snapshot.
    for (const INetAttribute* property : w.List<INetAttribute>(
             owner.GetPropertyCount(), [&](size_t i) { return owner.GetProperty(i); }, where + " property")) {
        w.Text(property->GetName(), "name");
        w.Text(property->GetValue(), "value");
    }
    return text;
}

// Writes one network as a block: a head line, then its messages, signals and ECUs in list order.
// Links that lead outside the network's own lists are noted and not followed. WalkAll gives each
// network a Walker of its own, so the text arrives there as a separate string.
void WalkNetwork(Walker& w, INetDataBase& base, const std::string& where)
{
    const auto messages = w.List<INetMessage>(
        base.GetMessageCount(), [&](size_t i) { return base.GetMessage(i); }, where + " message");
    const auto signals =
        w.List<INetSignal>(base.GetSignalCount(), [&](size_t i) { return base.GetSignal(i); }, where + " signal");
    const auto ecus = w.List<INetEcu>(base.GetEcuCount(), [&](size_t i) { return base.GetEcu(i); }, where + " ECU");
    // The three lists decide below which pointers may be read, so an incomplete one ends the walk
    // of this network before any line is written.
    if (w.finding) {
        return;
    }
    w.Put(where + " \"" + w.Text(base.GetName(), "name") + "\" protocol " +
          std::to_string(static_cast<int>(base.GetProtocol())) + " messages " + std::to_string(messages.size()) +
          " signals " + std::to_string(signals.size()) + " ECUs " + std::to_string(ecus.size()) +
          NetAttributes(w, base, where));
    // Gives the text for a link to an ECU: its name, "-" when there is none, or "?" when the ECU
    // is in none of the network's entries. In the last case the object is not touched, and the
    // snapshot still shows that a link was there.
    auto ecuLink = [&](const INetEcu* ecu, const std::string& what) {
        if (ecu != nullptr && !Holds(ecus, ecu)) {
            w.OneSided(where + ": " + what + " names an ECU that is none of the network's");
            return std::string("?");
        }
        return ecu != nullptr ? std::string(ecu->GetName()) : std::string("-");
    };
    for (const INetMessage* message : messages) {
        const std::string name = w.Text(message->GetName(), "name");
        const std::string at = "message \"" + name + "\"";
        // A finished line reads like: message "M" id 256 size 8 sender A receivers B C, followed
        // by the attributes. The receivers keep the order in which the message gives them, so a
        // changed order changes the snapshot.
        std::string line = " " + at + " id " + std::to_string(message->GetId()) + " size " +
                           std::to_string(message->GetSize()) + " sender " + ecuLink(message->GetSender(), at) +
                           " receivers";
        for (size_t i = 0; i < message->GetReceiverCount(); ++i) {
            line += " " + ecuLink(message->GetReceiver(i), at);
        }
        w.Put(line + NetAttributes(w, *message, at));
        for (size_t i = 0; i < message->GetSignalCount(); ++i) {
            const INetSignal* signal = message->GetSignal(i);
            // A null signal below the count is a failure and ends this network's walk, while a
            // signal from outside the network is merely noted and passed over.
            if (signal == nullptr) {
                w.Fail(where + " " + at + " signal " + std::to_string(i) + " is null");
                return;
            }
            // This must stay ahead of the GetMessage call below, which reads the signal.
            if (!Holds(signals, signal)) {
                w.OneSided(where + ": " + at + " carries a signal that is none of the network's");
                continue;
            }
            if (signal->GetMessage() != message) {
                w.OneSided(where + ": " + at + " carries a signal that names another message");
            }
        }
    }
    for (const INetSignal* signal : signals) {
        const std::string at = "signal \"" + w.Text(signal->GetName(), "name") + "\"";
        // Start bit and size are joined by a bar, then come factor and offset in parentheses and
        // the limits in brackets: 8|16 (factor,offset) [minimum|maximum] "unit". Receivers and
        // value texts such as 0=Off follow on the same line.
        std::string line = "  " + at + " " + std::to_string(signal->GetStartBit()) + "|" +
                           std::to_string(signal->GetBitSize()) + " (" + std::to_string(signal->GetFactor()) + "," +
                           std::to_string(signal->GetOffset()) + ") [" + std::to_string(signal->GetMinimum()) + "|" +
                           std::to_string(signal->GetMaximum()) + "] \"" + w.Text(signal->GetUnit(), "unit") +
                           "\" order " + std::to_string(static_cast<int>(signal->GetByteOrder())) + " receivers";
        for (size_t i = 0; i < signal->GetReceiverCount(); ++i) {
            line += " " + ecuLink(signal->GetReceiver(i), at);
        }
        for (size_t i = 0; i < signal->GetVTabValueCount(); ++i) {
            // A missing entry adds nothing to the line and is not a failure.
            const INetVTabValue* value = signal->GetVTabValue(i);
            line += value ? " " + std::to_string(value->GetRangeStart()) + "=" + w.Text(value->GetText(), "text") : "";
        }
        const INetMessage* message = signal->GetMessage();
        // Clearing the pointer after the note makes the line below print "-" and keeps it from
        // asking a message outside the network for its name.
        if (message != nullptr && !Holds(messages, message)) {
            w.OneSided(where + ": " + at + " names a message that is none of the network's");
            message = nullptr;
        }
        w.Put(line + " in " + (message != nullptr ? message->GetName() : "-") + NetAttributes(w, *signal, at));
    }
    for (const INetEcu* ecu : ecus) {
        const std::string at = "ECU \"" + w.Text(ecu->GetName(), "name") + "\"";
        std::string line = " " + at + " sends";
        for (size_t i = 0; i < ecu->GetTxMessageCount(); ++i) {
            const INetMessage* message = ecu->GetTxMessage(i);
            // A message outside the network is left out of the line altogether, where ecuLink
            // would have put a "?"; the note is then its only trace. Null entries add nothing and
            // leave no note. Received signals below are treated the same way.
            if (message != nullptr && !Holds(messages, message)) {
                w.OneSided(where + ": " + at + " sends a message that is none of the network's");
                continue;
            }
            line += message != nullptr ? std::string(" ") + message->GetName() : "";
        }
        line += " receives";
        for (size_t i = 0; i < ecu->GetRxSignalCount(); ++i) {
            const INetSignal* signal = ecu->GetRxSignal(i);
            if (signal != nullptr && !Holds(signals, signal)) {
                w.OneSided(where + ": " + at + " receives a signal that is none of the network's");
                continue;
            }
            line += signal != nullptr ? std::string(" ") + signal->GetName() : "";
        }
        w.Put(line + NetAttributes(w, *ecu, at));
    }
}

// Adds one line for the parameter and then those of its children, so a parent stands directly
// before its subtree. The path grows with the nesting: under the path P, a child of parameter A is
// written with P/A as its place.
void WalkParam(Walker& w, IParam& param, const std::string& where, int depth, std::vector<std::string>& lines)
{
    const std::string name = w.Text(param.GetName(), "name");
    lines.push_back(where + " param \"" + name + "\" value \"" + w.Text(param.GetValueStr(), "value") + "\" " +
                    std::to_string(param.GetBitLength()) + " bits");
    // The default value and the table texts are read for the check alone and do not appear in the
    // line.
    w.Text(param.GetDefaultValueStr(), "default");
    for (IVTabValue* value :
         w.List<IVTabValue>(param.GetVTabValueCount(), [&](size_t i) { return param.GetVTabValue(i); }, "entry")) {
        w.Text(value->GetText(), "text");
    }
    const auto children =
        w.List<IParam>(param.GetChildCount(), [&](size_t i) { return param.GetChild(i); }, where + " child");
    for (IParam* child : children) {
        // Each child must point back to the parameter that lists it. A mismatch is recorded, but
        // the child is still walked, since List has already shown that it is not null.
        if (child->GetParent() != &param) {
            w.Fail(where + " param \"" + name + "\": a child names another parent");
        }
        // Bounds the recursion, which a parameter listed among its own descendants would otherwise
        // keep going. WalkDiag starts at depth 0, so parameters down to depth 12 get a line; the
        // children of those have their parent link checked and go no further.
        if (depth < 12) {
            WalkParam(w, *child, where + "/" + name, depth + 1, lines);
        }
    }
}

// Collects the texts of one ECU in lines, sorts them and writes them below the ECU's own line. A
// snapshot therefore does not depend on the order of classes, services or trouble codes, though
// the order of the ECUs themselves shows.
void WalkDiag(Walker& w, IDiagnoseLib& diag)
{
    for (IECU* ecu : w.List<IECU>(diag.GetEcuCount(), [&](size_t i) { return diag.GetEcu(i); }, "diagnostic ECU")) {
        const std::string at = "ECU \"" + w.Text(ecu->GetName(), "name") + "\"";
        w.Text(ecu->GetLongName(), "long name");
        w.Text(ecu->GetVariantName(), "variant");
        // Messages in the order of their texts: a workspace need not keep the grouping.
        std::vector<std::string> lines;
        for (IFunctionalClass* functionalClass : w.List<IFunctionalClass>(
                 ecu->GetFunctionalClassCount(), [&](size_t i) { return ecu->GetFunctionalClass(i); }, at + " class")) {
            w.Text(functionalClass->GetName(), "name");
            for (IUDSService* service : w.List<IUDSService>(
                     functionalClass->GetServiceCount(), [&](size_t i) { return functionalClass->GetService(i); },
                     at + " service")) {
                // The service's name goes into failure details only. The snapshot lines are built
                // from the ECU, the kind and the message name, so a renamed service leaves them
                // unchanged.
                const std::string sat = at + " service \"" + w.Text(service->GetName(), "name") + "\"";
                w.Text(service->GetLongName(), "long name");
                // Regrouping names services anew; their messages stay.
                service->GetServiceId();
                // Gathers the messages and parameters of one service. They become a single entry
                // of lines, so the sort below moves them as a whole and cannot part a parameter
                // from its message.
                std::vector<std::string> own;
                // The three lists are fetched and checked before the first message is read. Their
                // fixed order, requests, then positive, then negative responses, is also the order
                // of the text within a service.
                const std::pair<const char*, std::vector<IUDSFunction*>> kinds[] = {
                    {"request", w.List<IUDSFunction>(
                                    service->GetRequestCount(), [&](size_t i) { return service->GetRequest(i); }, sat)},
                    {"positive", w.List<IUDSFunction>(
                                     service->GetPositiveResponseCount(),
                                     [&](size_t i) { return service->GetPositiveResponse(i); }, sat)},
                    {"negative", w.List<IUDSFunction>(
                                     service->GetNegativeResponseCount(),
                                     [&](size_t i) { return service->GetNegativeResponse(i); }, sat)},
                };
                for (const auto& [kind, messages] : kinds) {
                    for (IUDSFunction* message : messages) {
                        const std::string mat = at + " " + kind + " \"" + w.Text(message->GetName(), "name") + "\"";
                        own.push_back(mat);
                        for (IParam* param : w.List<IParam>(
                                 message->GetParamCount(), [&](size_t i) { return message->GetParam(i); }, mat)) {
                            WalkParam(w, *param, mat, 0, own);
                        }
                    }
                }
                // Every part ends in a newline. A service without messages gives an empty string,
                // which Put later drops.
                std::string joined;
                for (const std::string& line : own) {
                    joined += line + "\n";
                }
                lines.push_back(joined);
            }
        }
        for (IDTC* dtc : w.List<IDTC>(ecu->GetDTCCount(), [&](size_t i) { return ecu->GetDTC(i); }, at + " DTC")) {
            // Ends in a newline like the service texts, so that the loop that writes the entries
            // can treat both alike. The status flags below are read but not written.
            lines.push_back(at + " DTC \"" + w.Text(dtc->GetName(), "name") + "\" " +
                            std::to_string(dtc->GetTroubleCode()) + "\n");
            for (IDTCStatusFlag* flag : w.List<IDTCStatusFlag>(
                     dtc->GetStatusFlagCount(), [&](size_t i) { return dtc->GetStatusFlag(i); }, at + " flag")) {
                w.Text(flag->GetName(), "name");
            }
        }
        // The sort has to come first, since std::unique removes only neighbours that are equal. A
        // service reached through two functional classes gives the same text twice and is written
        // once.
        std::sort(lines.begin(), lines.end());
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
        w.Put(at);
        for (const std::string& line : lines) {
            // Takes off one trailing newline, because Put adds one: "a\nb\n" is passed as "a\nb"
            // and stored as "a\nb\n" again. The test for an empty line must precede back(), which
            // is undefined on an empty string.
            w.Put(line.substr(0, line.size() - (line.empty() || line.back() != '\n' ? 0 : 1)));
        }
    }
    for (IExtDocument* document : w.List<IExtDocument>(
             diag.GetExtDocumentCount(), [&](size_t i) { return diag.GetExtDocument(i); }, "external document")) {
        w.Text(document->GetFileName(), "file name");
    }
    // Read last, so that the log is also checked after the getters above have run.
    w.Text(diag.GetLog(), "log");
}

// The common body of Walk and WalkRoot: files first, then networks, then diagnostics. The later
// parts of the snapshot are missing when an earlier one fails, so a snapshot is complete only if
// no finding is returned. The config must not be null, nor diag once the diagnostics are reached;
// snapshot and notes may be.
std::optional<Finding> WalkAll(INetConfig* config, IDiagnoseLib* diag, std::string* snapshot, bool* notes,
                               const std::vector<INetFile*>& files)
{
    Walker w(snapshot);
    w.Text(config->GetLog(), "configuration log");
    size_t dbc = 0;
    size_t ldf = 0;
    // Ends at the first finding, which leaves the remaining files uncounted.
    for (size_t i = 0; i < files.size() && !w.finding; ++i) {
        const std::string where = "file " + std::to_string(i);
        w.Text(files[i]->GetLog(), "file log");
        // The type decides the static_cast, which checks nothing at run time, so each case must
        // name the interface that belongs to its type. A file of another type has its log read and
        // is otherwise passed over.
        switch (files[i]->GetType()) {
        case NetFileType::Dbc:
            ++dbc;
            WalkDbc(w, *static_cast<INetConfigDbcFile*>(files[i]), where);
            break;
        case NetFileType::Ldf:
            ++ldf;
            WalkLdf(w, *static_cast<INetConfigLdfFile*>(files[i]), where);
            break;
        case NetFileType::Arxml:
            WalkArxml(w, *static_cast<INetConfigArxmlFile*>(files[i]), where);
            break;
        }
    }
    // Compares the files seen with the configuration's own counts. It is skipped after a finding,
    // because the loop may then have stopped early and its counts would be too low. ARXML files
    // are not part of the comparison.
    if (!w.finding && (dbc != config->GetDbcFileCount() || ldf != config->GetLdfFileCount())) {
        w.Fail("the configuration counts " + std::to_string(config->GetDbcFileCount()) + " DBC and " +
               std::to_string(config->GetLdfFileCount()) + " LDF files; its files are " + std::to_string(dbc) +
               " and " + std::to_string(ldf));
    }
    const auto bases = w.List<INetDataBase>(
        config->GetDataBaseCount(), [&](size_t i) { return config->GetDataBase(i); }, "network");
    // Each network as a block of its own, in the order of their texts: a
    // workspace writes them in the order of their files.
    std::vector<std::string> blocks;
    // Also skipped after an earlier finding. The blocks are gathered first and written only after
    // the sort.
    for (size_t i = 0; i < bases.size() && !w.finding; ++i) {
        std::string block;
        // Without a snapshot the inner Walker gets null as well, and the blocks stay empty.
        Walker one(snapshot != nullptr ? &block : nullptr);
        WalkNetwork(one, *bases[i], "network");
        // The inner Walker has its own finding and noted flag, so both must be carried over by
        // hand or they would be lost with it.
        w.noted = w.noted || one.noted;
        if (one.finding) {
            // The index is the network's place in the configuration, not in the snapshot, where
            // the blocks are sorted.
            w.Fail("network " + std::to_string(i) + ": " + one.finding->detail);
        }
        blocks.push_back(block);
    }
    std::sort(blocks.begin(), blocks.end());
    for (const std::string& block : blocks) {
        // The block's last newline is removed because Put adds it back. An empty block passes an
        // empty string, which writes nothing.
        w.Put(block.substr(0, block.empty() ? 0 : block.size() - 1));
    }
    if (!w.finding) {
        // A line of its own that separates the networks from the diagnostics, written even if no
        // ECU follows.
        w.Put("diagnostics");
        WalkDiag(w, *diag);
    }
    // Written whether or not there is a finding, so after an early stop it covers just the part
    // that was walked.
    if (notes != nullptr) {
        *notes = w.noted;
    }
    return w.finding;
}

} // namespace

// Takes the files from the session's own list and drops the notes: one-sided links are still named
// but not reported to the caller.
std::optional<Finding> Walk(const Session& session, std::string* snapshot)
{
    return WalkAll(session.config, session.diag, snapshot, nullptr, session.Files());
}

// For a caller without a Session: the files are asked from the configuration itself, and notes
// tells whether a one-sided link was met.
std::optional<Finding> WalkRoot(INetConfig* config, IDiagnoseLib* diag, std::string* snapshot, bool* notes)
{
    return WalkAll(config, diag, snapshot, notes, FilesOf(config));
}

// Finds the files by asking for index 0, 1, 2 and so on until the getter gives null, without
// relying on a count. That keeps the comparison with the configuration's counts in WalkAll
// independent of them.
std::vector<INetFile*> FilesOf(INetConfig* config)
{
    std::vector<INetFile*> files;
    // The limit ends the loop if the getter does not give null; at most 10000 files are returned.
    for (size_t i = 0; i < 10000; ++i) {
        INetFile* file = config->GetFile(i);
        if (file == nullptr) {
            break;
        }
        files.push_back(file);
    }
    return files;
}

} // namespace fuzzseq
