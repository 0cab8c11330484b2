// The table of operations: loads, clears, conversions, edits, the
// diagnostic operations and every save, each on the object its index picks
// among those of its kind that the root holds when the step runs.
#include "fuzz/sequence/Sequence.h"

#include "quarvel/IDbcMessage.h"
#include "quarvel/IDbcNode.h"
#include "quarvel/IDbcSignal.h"
#include "quarvel/IDiagnoseLib.h"
#include "quarvel/IECU.h"
#include "quarvel/IFunctionalClass.h"
#include "quarvel/ILdfFrame.h"
#include "quarvel/ILdfSignal.h"
#include "quarvel/ILdfStandardSignal.h"
#include "quarvel/ILdfUnconditionalFrame.h"
#include "quarvel/INetConfig.h"
#include "quarvel/INetConfigDbcFile.h"
#include "quarvel/INetConfigLdfFile.h"
#include "quarvel/INetDataBase.h"
#include "quarvel/INetEcu.h"
#include "quarvel/INetMessage.h"
#include "quarvel/INetSignal.h"
#include "quarvel/IParam.h"
#include "quarvel/IUDSFunction.h"
#include "quarvel/IUDSService.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>

namespace fuzzseq {
namespace {

// Casts character by character, so it keeps ASCII text and loses the upper bits of anything wider.
// Null gives an empty string.
std::string Narrow(const wchar_t* text)
{
    std::string result;
    for (; text != nullptr && *text != 0; ++text) {
        result += static_cast<char>(*text);
    }
    return result;
}

std::string Quoted(const char* text)
{
    return "\"" + std::string(text != nullptr ? text : "(null)") + "\"";
}

// The modulo lets any index byte hit an existing object: index 7 in a list of 3 picks place 1. An
// empty list gives null, which the callers turn into a step that does nothing.
template <class T>
T* Pick(const std::vector<T*>& list, uint8_t index)
{
    return list.empty() ? nullptr : list[index % list.size()];
}

// ---- Objects of the step, found from the root ----------------------------------------------

std::vector<INetDataBase*> DataBases(const Session& s)
{
    // The place in this list equals the configuration's own index. SaveDataBase hands it back to
    // the library, and convertedDbc and convertedLdf store it.
    std::vector<INetDataBase*> result;
    for (size_t i = 0; i < s.config->GetDataBaseCount(); ++i) {
        result.push_back(s.config->GetDataBase(i));
    }
    return result;
}

// The DBC file objects: those the configuration keeps, then the DBC forms a
// step asked for before.
std::vector<INetConfigDbcFile*> DbcFiles(const Session& s)
{
    std::vector<INetConfigDbcFile*> result;
    for (INetFile* file : s.Files()) {
        // The reported type is what makes the static_cast below valid, so the test must stay in
        // front of it.
        if (file->GetType() == NetFileType::Dbc) {
            result.push_back(static_cast<INetConfigDbcFile*>(file));
        }
    }
    // Asks for the DBC form of just those networks that an earlier GetDbcFile step recorded, so
    // that building this list does not itself start a conversion. The record holds indices rather
    // than pointers, and both lookups are tested for null.
    for (size_t index : s.convertedDbc) {
        if (INetDataBase* base = s.config->GetDataBase(index)) {
            if (INetConfigDbcFile* form = base->GetDbcFile()) {
                result.push_back(form);
            }
        }
    }
    return result;
}

std::vector<INetConfigLdfFile*> LdfFiles(const Session& s)
{
    // The same two sources as for DBC: the LDF files the configuration keeps, followed by the LDF
    // forms recorded in convertedLdf.
    std::vector<INetConfigLdfFile*> result;
    for (INetFile* file : s.Files()) {
        if (file->GetType() == NetFileType::Ldf) {
            result.push_back(static_cast<INetConfigLdfFile*>(file));
        }
    }
    for (size_t index : s.convertedLdf) {
        if (INetDataBase* base = s.config->GetDataBase(index)) {
            if (INetConfigLdfFile* form = base->GetLdfFile()) {
                result.push_back(form);
            }
        }
    }
    return result;
}

// A DBC object with the owners needed to edit or name it. The pointers that do not apply stay
// null, and DbcPlace relies on that to decide what to print.
struct DbcObject {
    INetConfigDbcFile* file = nullptr;
    IDbcMessage* message = nullptr;
    IDbcSignal* signal = nullptr;
    IDbcNode* node = nullptr;
};

std::vector<DbcObject> DbcMessages(const Session& s)
{
    std::vector<DbcObject> result;
    for (INetConfigDbcFile* file : DbcFiles(s)) {
        for (size_t i = 0; i < file->GetMessagesCount(); ++i) {
            // Aggregate initialization leaves signal and node at their null defaults.
            result.push_back({file, file->GetMessage(i)});
        }
    }
    return result;
}

std::vector<DbcObject> DbcSignals(const Session& s)
{
    std::vector<DbcObject> result;
    for (const DbcObject& owner : DbcMessages(s)) {
        for (size_t i = 0; i < owner.message->GetSignalsCount(); ++i) {
            // Carries the file and the message along, because the edits go through the file and
            // address a signal by its message's id and its own name.
            result.push_back({owner.file, owner.message, owner.message->GetSignal(i)});
        }
    }
    return result;
}

std::vector<DbcObject> DbcNodes(const Session& s)
{
    std::vector<DbcObject> result;
    for (INetConfigDbcFile* file : DbcFiles(s)) {
        for (size_t i = 0; i < file->GetNodesCount(); ++i) {
            // The two nulls hold the places of message and signal, since the node is the fourth
            // field.
            result.push_back({file, nullptr, nullptr, file->GetNode(i)});
        }
    }
    return result;
}

// Returns a pointer into the list itself, so the caller has to keep the vector in a variable for
// as long as it uses the result; a temporary would leave the pointer dangling.
template <class T>
const T* PickOne(const std::vector<T>& list, uint8_t index)
{
    return list.empty() ? nullptr : &list[index % list.size()];
}

std::vector<IECU*> Ecus(const Session& s)
{
    // Collected anew from the diagnostic library on every call, as are the lists built on it
    // below, so no pointer is carried over from a step that may have cleared or loaded something.
    std::vector<IECU*> result;
    for (size_t i = 0; i < s.diag->GetEcuCount(); ++i) {
        result.push_back(s.diag->GetEcu(i));
    }
    return result;
}

std::vector<IFunctionalClass*> Classes(const Session& s)
{
    std::vector<IFunctionalClass*> result;
    for (IECU* ecu : Ecus(s)) {
        for (size_t i = 0; i < ecu->GetFunctionalClassCount(); ++i) {
            result.push_back(ecu->GetFunctionalClass(i));
        }
    }
    return result;
}

std::vector<IUDSService*> Services(const Session& s)
{
    std::vector<IUDSService*> result;
    for (IFunctionalClass* functionalClass : Classes(s)) {
        for (size_t i = 0; i < functionalClass->GetServiceCount(); ++i) {
            result.push_back(functionalClass->GetService(i));
        }
    }
    return result;
}

std::vector<IUDSFunction*> Messages(const Session& s)
{
    // Service by service, requests come first, then positive and negative responses. This order
    // decides which message an index stands for, so changing it changes what a given sequence of
    // steps does.
    std::vector<IUDSFunction*> result;
    for (IUDSService* service : Services(s)) {
        for (size_t i = 0; i < service->GetRequestCount(); ++i) {
            result.push_back(service->GetRequest(i));
        }
        for (size_t i = 0; i < service->GetPositiveResponseCount(); ++i) {
            result.push_back(service->GetPositiveResponse(i));
        }
        for (size_t i = 0; i < service->GetNegativeResponseCount(); ++i) {
            result.push_back(service->GetNegativeResponse(i));
        }
    }
    return result;
}

// Adds a parameter ahead of its children, depth first. The call starts at depth 0 and descends
// while depth is below 8, so at most nine levels are listed and a deeper or circular nesting still
// ends.
void AddParams(IParam* param, std::vector<IParam*>& result, int depth)
{
    result.push_back(param);
    for (size_t i = 0; depth < 8 && i < param->GetChildCount(); ++i) {
        AddParams(param->GetChild(i), result, depth + 1);
    }
}

// The parameters of every message; with counted, only those that hold a
// number of items.
std::vector<IParam*> Params(const Session& s, bool counted)
{
    std::vector<IParam*> all;
    for (IUDSFunction* message : Messages(s)) {
        for (size_t i = 0; i < message->GetParamCount(); ++i) {
            AddParams(message->GetParam(i), all, 0);
        }
    }
    if (!counted) {
        return all;
    }
    std::vector<IParam*> result;
    for (IParam* param : all) {
        // A maximum of zero marks a parameter without an item count; leaving those out gives the
        // count operation in SetValue something to work on.
        if (param->GetMaxItemCount() > 0) {
            result.push_back(param);
        }
    }
    return result;
}

// ---- Rows -----------------------------------------------------------------------------------

// The lines a log gained over a step.
std::string Added(const std::string& before, const char* after)
{
    // A null log is read as an empty one, so a std::string is never built from null.
    const std::string now = after != nullptr ? after : "";
    // Works as AddedDiagLines does, but without a mark in the session: Save passes the log it read
    // beforehand.
    return now.compare(0, before.size(), before) == 0 ? now.substr(before.size()) : now;
}

// Loads one of the fixtures of the given kind into the configuration and records, for the files
// this adds, how the load went. The later save checks measure against that record.
Outcome NetLoad(Session& s, uint8_t argument, Loader loader)
{
    std::vector<const Fixture*> fixtures;
    for (const Fixture& fixture : Fixtures()) {
        if (fixture.loader == loader) {
            fixtures.push_back(&fixture);
        }
    }
    // Needs at least one fixture for the loader, as the modulo would otherwise divide by zero.
    // With two DBC fixtures, argument 3 gives 3 % 2 = 1, which is errors.dbc.
    const Fixture& fixture = *fixtures[argument % fixtures.size()];
    s.Say(std::string("load ") + fixture.name);
    const std::string path = s.In(fixture.name);
    // Files from this place on are taken to be the ones the load adds, so the count has to be read
    // before the load runs.
    const size_t before = s.Files().size();
    NetLoadResult result = loader == Loader::Dbc   ? s.config->LoadDbc(path.c_str())
                           : loader == Loader::Ldf ? s.config->LoadLdf(path.c_str())
                                                   : s.config->LoadArxml(path.c_str());
    s.Say("result " + std::to_string(static_cast<int>(result)));
    const std::vector<INetFile*> files = s.Files();
    for (size_t i = before; i < files.size(); ++i) {
        // Keyed by the file's place in Files(), which is how Source finds it again. The log is
        // copied now, before later steps can add lines to it.
        s.sources[i] = SourceLoad{result, Lines(files[i]->GetLog())};
    }
    Outcome outcome;
    // No load key is set, so CheckLoadLines passes over network loads; it counts lines of the
    // diagnostic library's log.
    outcome.effect = Effect::NetLoad;
    return outcome;
}

// The ECUs a failed load added; with a good one, ECUs of both may share names.
void Taint(Session& s, const std::set<std::string>& before, bool failed)
{
    // New ECUs are told by name: one whose name was there before the load is skipped, whichever
    // load it belongs to. With failed false, nothing is added to failedEcus.
    for (IECU* ecu : Ecus(s)) {
        const std::string name = ecu->GetName();
        if (before.count(name) > 0) {
            continue;
        }
        if (failed) {
            s.failedEcus.insert(name);
        }
    }
    // Once a load counts as good, this stays set until a clear resets it, and CheckDiagSave then
    // no longer claims that everything held came from failed loads.
    s.goodLoad = s.goodLoad || !failed;
}

// Loads a CANdela or ODX fixture, either built at once or parked for a later Build, and keeps the
// session's record of failed, good and parked loads in step.
Outcome DiagLoad(Session& s, uint8_t argument, Loader loader)
{
    std::vector<const Fixture*> fixtures;
    for (const Fixture& fixture : Fixtures()) {
        if (fixture.loader == loader) {
            fixtures.push_back(&fixture);
        }
    }
    const Fixture& fixture = *fixtures[argument % fixtures.size()];
    // The top bit of the argument chooses parking, while the whole argument also chooses the
    // fixture. For the two CANdela files, 129 gives 129 % 2 = 1, truncated.cdd, and has the top
    // bit set, so that file is loaded parked.
    const bool build = (argument & 0x80) == 0;
    s.Say(std::string("load ") + fixture.name + (build ? " and build" : " parked"));
    std::set<std::string> ecusBefore;
    // The names are taken before the load, because Taint finds the added ECUs by their absence
    // from this set.
    for (IECU* ecu : Ecus(s)) {
        ecusBefore.insert(ecu->GetName());
    }
    const std::string path = s.In(fixture.name);
    const bool loaded = loader == Loader::Candela ? s.diag->LoadCandelaFile(path.c_str(), build)
                                                  : s.diag->LoadOdxFile(path.c_str(), build);
    s.Say(loaded ? "true" : "false");
    // With documents already parked, the ECUs that appear during a failed load may be theirs, so
    // the load is not counted as failed. Taint then sets goodLoad, which keeps CheckDiagSave from
    // calling everything held a failure.
    Taint(s, ecusBefore, !loaded && !s.parked);
    s.goodLoad = s.goodLoad || loaded;
    // A load that builds leaves nothing parked. One that does not build sets the flag when it
    // succeeds and leaves an earlier true in place when it fails.
    s.parked = !build && (loaded || s.parked);
    Outcome outcome;
    outcome.effect = Effect::DiagLoad;
    // Building and parking the same file can log different lines, so each has its own key and its
    // own first count in CheckLoadLines.
    outcome.loadKey = std::string(fixture.name) + (build ? "" : " parked");
    return outcome;
}

// A workspace into the newest configuration and diagnostic library.
// diagCut: the load's diagnostic part may be cut, so that what it adds is
// of a failed load (unless parked documents were built with it).
Outcome WorkspaceLoad(Session& s, const std::string& path, const std::string& key, bool diagCut = true)
{
    // Gathered before the load for Taint, as in DiagLoad, since a workspace can bring ECUs along
    // with its networks.
    std::set<std::string> ecusBefore;
    for (IECU* ecu : Ecus(s)) {
        ecusBefore.insert(ecu->GetName());
    }
    const size_t before = s.Files().size();
    const bool loaded = s.root->LoadWorkspace(path.c_str());
    s.Say(loaded ? "true" : "false");
    const std::vector<INetFile*> files = s.Files();
    for (size_t i = before; i < files.size(); ++i) {
        // A workspace that failed may hold whole elements beside the cut one:
        // the cut one's file tells its failed load in its own log.
        const std::vector<std::string> lines = Lines(files[i]->GetLog());
        // One result for the whole workspace does not tell which network suffered, so each new
        // file is judged by its own log: a line that begins with ERROR marks its load as failed.
        const bool failed = std::any_of(lines.begin(), lines.end(),
                                        [](const std::string& line) { return line.rfind("ERROR", 0) == 0; });
        s.sources[i] = SourceLoad{failed ? NetLoadResult::Failed : NetLoadResult::Ok, lines};
    }
    // A failure counts against the ECUs if the diagnostic part may have been cut and nothing was
    // parked. A cut within the networks alone passes diagCut as false, and the ECUs are then not
    // suspected.
    Taint(s, ecusBefore, !loaded && diagCut && !s.parked);
    // Whether a failed one built what was parked cannot be told.
    s.parked = s.parked && !loaded;
    Outcome outcome;
    // Treated as a diagnostic load even though it brings networks too, so that CheckSaidOnce
    // forgets earlier lines and CheckLoadLines counts the new ones under the key.
    outcome.effect = Effect::DiagLoad;
    outcome.loadKey = key;
    return outcome;
}

Outcome ResetOutcome()
{
    Outcome outcome;
    // Makes CheckSaidOnce forget the lines said so far; a cleared library may say them again.
    outcome.effect = Effect::Reset;
    return outcome;
}

// Used when the index has no object to pick from. The step tells so and hands back a default
// outcome, so a sequence stays runnable whatever its earlier steps left behind.
Outcome Nothing(Session& s, const char* what)
{
    s.Say(std::string("no ") + what + ": nothing done");
    return Outcome();
}

// ---- Saves ----------------------------------------------------------------------------------

// The source of a file object at its place: its load, and whether that load failed.
void Source(const Session& s, INetFile* file, SaveRecord& record)
{
    // Finds the place of the object by comparing pointers, because the load records are keyed by
    // place. A file that is not in the list, such as a converted form, leaves the record
    // untouched.
    const std::vector<INetFile*> files = s.Files();
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i] != file) {
            continue;
        }
        auto found = s.sources.find(i);
        // A place without an entry, for instance after INetFile::Clear, also leaves the record as
        // it came, and the source is not marked as known.
        if (found != s.sources.end()) {
            record.sourceKnown = true;
            record.sourceResult = found->second.result;
            record.sourceLines = found->second.lines;
            // Two results count as failed: the load broke off, or the file could not be opened.
            // CheckNetworkSave then treats a save that says true as a finding.
            record.sourceFailed = found->second.result == NetLoadResult::Failed ||
                                  found->second.result == NetLoadResult::FileNotOpened;
        }
        return;
    }
}

// The common path of the save operations. It notes the target's bytes, the snapshot and the log,
// runs the save once, and puts all of it into the record that the invariants read. Whatever
// describes the state before must be read ahead of the call to save().
Outcome Save(Session& s, SaveKind kind, const std::string& target, const std::function<bool()>& save,
             const std::function<std::string()>& log, SaveRecord record = SaveRecord())
{
    s.Say("save to " + target);
    record.kind = kind;
    record.target = target;
    // CheckRefusal compares the target with these bytes if the save says false. A target that does
    // not exist yet is recorded as such.
    record.before = ReadBytes(target);
    // The walk is needed for workspaces alone, where CheckReopens compares its text with the walk
    // of the reopened file.
    if (kind == SaveKind::Workspace) {
        Walk(s, &record.snapshot);
    }
    const std::string logBefore = log();
    record.saved = save();
    // The log is asked for again after the save; the difference gives the save's own lines, which
    // NamesLeftOut searches.
    record.lines = Added(logBefore, log().c_str());
    s.Say(record.saved ? "true" : "false");
    if (record.saved) {
        // Feeds the Reopen operation. A target saved twice is listed twice, and both entries lead
        // to whatever the path holds by then.
        s.saved.push_back(target);
    }
    Outcome outcome;
    outcome.effect = Effect::Save;
    outcome.save = record;
    return outcome;
}

std::string ConfigLog(const Session& s)
{
    return s.config->GetLog();
}

// Saves one of the configuration's files, over the path it came from or to a new one, with its
// recorded load as the measure.
Outcome SaveFile(Session& s, uint8_t index, uint8_t argument, bool toOwnPath)
{
    INetFile* file = Pick(s.Files(), index);
    if (file == nullptr) {
        return Nothing(s, "file");
    }
    const bool dbc = file->GetType() == NetFileType::Dbc;
    // Takes the SaveAs route even when the file's own path was asked for. SaveKind::None leaves
    // the checks with two questions: does the file exist after true, and is the target unchanged
    // after false.
    if (file->GetType() == NetFileType::Arxml) {
        s.Say("ARXML file");
        const std::string target = s.OutPath(argument, "arxml");
        return Save(
            s, SaveKind::None, target, [&] { return file->SaveAs(target.c_str()); },
            [file] { return std::string(file->GetLog()); });
    }
    SaveRecord record;
    Source(s, file, record);
    // The record's target has to be the path really written, so for a save in place it is read
    // from the file object, whose path is wide text.
    const std::string target = toOwnPath ? Narrow(file->GetPath()) : s.OutPath(argument, dbc ? "dbc" : "ldf");
    return Save(
        s, dbc ? SaveKind::Dbc : SaveKind::Ldf, target,
        [&] { return toOwnPath ? file->Save() : file->SaveAs(target.c_str()); },
        [file] { return std::string(file->GetLog()); }, record);
}

// A network database's save: its source is the file it came from, or a
// conversion from ARXML.
Outcome SaveDataBase(Session& s, uint8_t index, uint8_t argument, int how)
{
    // how picks the call: 0 is the network's own Save, 1 the configuration's save as DBC, 2 its
    // save as LDF.
    const std::vector<INetDataBase*> bases = DataBases(s);
    if (bases.empty()) {
        return Nothing(s, "network");
    }
    const size_t place = index % bases.size();
    INetDataBase* base = bases[place];
    const bool lin = base->GetProtocol() == NetProtocol::Lin;
    // With how 0 the format follows the protocol. A LIN network goes to LDF and the others to DBC,
    // while 1 and 2 force the format whatever the network is.
    const bool asLdf = how == 2 || (how == 0 && lin);
    SaveRecord record;
    const bool converted = base->IsFromArxml();
    // A network from ARXML has no file load to compare with, so its record stays without a source
    // and CheckNetworkSave demands a result of Ok.
    if (!converted && (base->GetProtocol() == NetProtocol::Can || lin)) {
        // Not converting: the form of a network read from DBC or LDF is its file.
        INetFile* form = lin ? static_cast<INetFile*>(base->GetLdfFile()) : base->GetDbcFile();
        Source(s, form, record);
    }
    // The converted kinds tell CheckNetworkSave to skip the comparison with the source's lines,
    // while the format in the kind still decides which loader reads the file back.
    const SaveKind kind = converted ? (asLdf ? SaveKind::ConvertedLdf : SaveKind::ConvertedDbc)
                                    : (asLdf ? SaveKind::Ldf : SaveKind::Dbc);
    const std::string target = s.OutPath(argument, asLdf ? "ldf" : "dbc");
    s.Say("network " + std::to_string(place) + " " + Quoted(base->GetName()));
    return Save(
        s, kind, target,
        [&] {
            if (how == 0) {
                return base->Save(target.c_str());
            }
            // These two calls take the network's index, not its pointer, so place must be the
            // index in the configuration, as DataBases guarantees.
            return how == 1 ? s.config->SaveDataBaseAsDbc(target.c_str(), place)
                            : s.config->SaveDataBaseAsLdf(target.c_str(), place);
        },
        [&s] { return ConfigLog(s); }, record);
}

Outcome DiagSave(Session& s, const std::string& target, const std::function<bool()>& save)
{
    // Diagnostic saves pass no source record. CheckDiagSave judges them by the session's failed
    // and good loads instead.
    return Save(s, SaveKind::Diag, target, save, [&s] { return std::string(s.diag->GetLog()); });
}

// ---- Edits ----------------------------------------------------------------------------------

const char* const kNewNames[] = {"Renamed", "Speed", "Two words", "", "Page0", "N:1"};

Outcome DbcEdit(Session& s, uint8_t index, uint8_t argument)
{
    // Signals are listed even for the edits that change a message, as an entry brings its message
    // and file with it. The vector is named because PickOne points into it.
    const std::vector<DbcObject> objects = DbcSignals(s);
    const DbcObject* object = PickOne(objects, index);
    if (object == nullptr) {
        return Nothing(s, "DBC signal");
    }
    const uint32_t id = object->message->GetId();
    // Copied into a string of its own, so the name passed to the edit does not change underneath
    // it when the signal is renamed.
    const std::string name = object->signal->GetName();
    const char* newName = kNewNames[argument % 6];
    // Ordinary identifiers and edge values, some of them likely to meet one that is in use.
    // 2147483848 is 200 with bit 31 set, the mark DBC files give extended identifiers, and 2047 is
    // the largest 11-bit identifier.
    const uint32_t ids[] = {100, 101, 2147483848, 0, 300, 2047};
    const uint32_t newId = ids[(argument / 6) % 6];
    bool result = false;
    // One byte is split like a number with mixed digits. Argument 44 gives 44 / 36 = 1,
    // SetMessageId, and (44 / 6) % 6 = 1, the new id 101. Argument 80 gives 80 / 36 = 2,
    // SetMessageName, with 80 % 6 = 2, "Two words".
    switch ((argument / 36) % 10) {
    case 0:
        s.Say("SetSignalName " + std::to_string(id) + " " + Quoted(name.c_str()) + " " + Quoted(newName));
        result = object->file->SetSignalName(id, name.c_str(), newName);
        break;
    case 1:
        s.Say("SetMessageId " + std::to_string(id) + " " + std::to_string(newId));
        result = object->file->SetMessageId(id, newId);
        break;
    case 2:
        s.Say("SetMessageName " + std::to_string(id) + " " + Quoted(newName));
        result = object->file->SetMessageName(id, newName);
        break;
    case 3:
        s.Say("SetSignalBitSize " + std::to_string(id) + " " + Quoted(name.c_str()) + " " + std::to_string(argument % 70));
        // Arguments 108 to 143 arrive here, so the sizes asked for are 38 to 69 and 0 to 3. That
        // covers an empty signal and ones wider than 64 bits.
        result = object->file->SetSignalBitSize(id, name.c_str(), argument % 70);
        break;
    case 4:
        s.Say("SetSignalStartBit " + std::to_string(id) + " " + Quoted(name.c_str()) + " " + std::to_string(argument));
        // Arguments 144 to 179 arrive here and are used as they are, so the start bit lies beyond
        // the 64 bits of a classic CAN message.
        result = object->file->SetSignalStartBit(id, name.c_str(), argument);
        break;
    case 5:
        s.Say("SetMessageSize " + std::to_string(id) + " " + std::to_string(argument % 9));
        // Gives 0 to 8 bytes, so a message can shrink below the signals it already holds.
        result = object->file->SetMessageSize(id, argument % 9);
        break;
    case 6:
        s.Say("SetSignalFactor " + std::to_string(id) + " " + Quoted(name.c_str()) + " 0.5");
        result = object->file->SetSignalFactor(id, name.c_str(), 0.5, 1);
        break;
    case 7:
        s.Say("SetSignalUnit " + std::to_string(id) + " " + Quoted(name.c_str()) + " " + Quoted(newName));
        // The unit is drawn from the new names too, which include an empty text and one with a
        // space.
        result = object->file->SetSignalUnit(id, name.c_str(), newName);
        break;
    case 8:
        s.Say("SetSignalByteOrder " + std::to_string(id) + " " + Quoted(name.c_str()));
        result = object->file->SetSignalByteOrder(id, name.c_str(), (argument & 1) != 0 ? '0' : '1');
        break;
    default:
        s.Say("SetSignalMultiplexIndicator " + std::to_string(id) + " " + Quoted(name.c_str()) + " m1");
        result = object->file->SetSignalMultiplexIndicator(id, name.c_str(), (argument & 1) != 0 ? "m1" : "M");
        break;
    }
    // A refused edit is as welcome as an accepted one. The result is told and not judged here; the
    // walk after the step checks that the network still agrees with itself.
    s.Say(result ? "true" : "false");
    return Outcome();
}

Outcome LdfEdit(Session& s, uint8_t index, uint8_t argument)
{
    INetConfigLdfFile* file = Pick(LdfFiles(s), index);
    // One of the two is enough to go on. The test also keeps files with neither from being edited
    // under empty names alone.
    if (file == nullptr || (file->GetStandardSignalsCount() == 0 && file->GetUnconditionalFramesCount() == 0)) {
        return Nothing(s, "LDF signal or frame");
    }
    const char* newName = kNewNames[argument % 6];
    ILdfFrame* frame = nullptr;
    if (file->GetUnconditionalFramesCount() > 0) {
        // Frame and signal are picked by the same index, each modulo its own count, and a count of
        // zero is kept away from the modulo.
        frame = file->GetUnconditionalFrame(index % file->GetUnconditionalFramesCount());
    }
    ILdfSignal* signal = nullptr;
    if (file->GetStandardSignalsCount() > 0) {
        signal = file->GetStandardSignal(index % file->GetStandardSignalsCount());
    }
    // When the file lacks one of the two, its name is empty and an edit aimed at it is still made,
    // which tries the library with a name it cannot find.
    const std::string frameName = frame != nullptr ? frame->GetName() : "";
    const std::string signalName = signal != nullptr ? signal->GetName() : "";
    bool result = false;
    // Works like the split in DbcEdit. Argument 8 gives 8 / 6 = 1, RenameFrame, with 8 % 6 = 2,
    // "Two words". Argument 20 gives 20 / 6 = 3, SetFrameId, with id 20 % 64 = 20.
    switch ((argument / 6) % 7) {
    case 0:
        s.Say("RenameSignal " + Quoted(signalName.c_str()) + " " + Quoted(newName));
        result = file->RenameSignal(signalName.c_str(), newName);
        break;
    case 1:
        s.Say("RenameFrame " + Quoted(frameName.c_str()) + " " + Quoted(newName));
        result = file->RenameFrame(frameName.c_str(), newName);
        break;
    case 2:
        s.Say("SetSignalSize " + Quoted(signalName.c_str()) + " " + std::to_string(argument % 20));
        // Sizes go from 0 up to 19, past the 16 bits that a LIN scalar signal may have.
        result = file->SetSignalSize(signalName.c_str(), argument % 20);
        break;
    case 3:
        s.Say("SetFrameId " + Quoted(frameName.c_str()) + " " + std::to_string(argument % 64));
        // Modulo 64 stays within the six bits of a LIN frame identifier, so the edit probes
        // clashes with identifiers in use rather than the range.
        result = file->SetFrameId(frameName.c_str(), argument % 64);
        break;
    case 5:
        s.Say("SetSignalOffset " + Quoted(signalName.c_str()) + " " + std::to_string(argument % 64));
        // Offsets 0 to 63 are the bits of a full eight-byte frame; a wide signal placed near the
        // end, or any in a shorter frame, runs over the edge.
        result = file->SetSignalOffset(signalName.c_str(), argument % 64);
        break;
    case 6:
        s.Say("SetSignalInitialValue " + Quoted(signalName.c_str()) + " " + std::to_string(argument));
        result = file->SetSignalInitialValue(signalName.c_str(), argument, 0);
        break;
    // Reached for the remaining value 4, since the cases above take 0 to 3, 5 and 6. Arguments 24
    // to 29 are the first that lead here.
    default:
        s.Say("SetFrameSize " + Quoted(frameName.c_str()) + " " + std::to_string(argument % 9));
        result = file->SetFrameSize(frameName.c_str(), argument % 9);
        break;
    }
    s.Say(result ? "true" : "false");
    return Outcome();
}

// Sets one parameter's text. kind 0 gives a plain value, 1 a text that is too large or malformed
// for many parameters, 2 a number of items around the parameter's maximum.
Outcome SetValue(Session& s, uint8_t index, uint8_t argument, int kind)
{
    // Only kind 2 narrows the list to parameters with an item count; the others pick among all of
    // them.
    IParam* param = Pick(Params(s, kind == 2), index);
    if (param == nullptr) {
        return Nothing(s, "parameter");
    }
    std::string value;
    if (kind == 0) {
        value = param->GetDefaultValueStr() != nullptr ? param->GetDefaultValueStr() : "0";
        // An odd argument, or an empty default, gives "1", so the value can really change even
        // where the default is already set.
        if (value.empty() || (argument & 1) != 0) {
            value = "1";
        }
    } else if (kind == 1) {
        // Covers numbers too large for 16 or 32 bits, a negative one, words that are no number,
        // hexadecimal and exponent notation, and a long run of letters.
        const char* const values[] = {"356", "99999999999", "-1", "abc", "0x1FFFF", "1e30", "ZZZZZZZZZZZZZZZZZZZZZZ"};
        value = values[argument % 7];
    } else {
        const uint32_t most = param->GetMaxItemCount();
        // Widened before the addition: with a maximum of 4294967295 a 32-bit sum would wrap to 0
        // and no longer lie one above it. Argument 3 picks that entry, argument 2 the maximum
        // itself.
        const uint64_t counts[] = {0, 1, most, uint64_t(most) + 1, 70000};
        value = std::to_string(counts[argument % 5]);
    }
    s.Say("SetValueStr " + Quoted(param->GetName()) + " " + Quoted(value.c_str()));
    param->SetValueStr(value.c_str());
    Outcome outcome;
    outcome.effect = Effect::DiagChange;
    // Lets CheckSaidOnce forget the lines about encoding, items and steps, which may rightly come
    // again once a value has changed.
    outcome.valueSet = true;
    return outcome;
}

// One message, or every message as a host that shows them all does.
Outcome Encode(Session& s, uint8_t index, uint8_t argument)
{
    const std::vector<IUDSFunction*> messages = Messages(s);
    if (messages.empty()) {
        return Nothing(s, "diagnostic message");
    }
    // 65536 bytes, handed over with their size, so the encoder knows where the buffer ends.
    std::vector<unsigned char> buffer(1 << 16);
    for (size_t i = 0; i < messages.size(); ++i) {
        // An odd argument encodes every message in turn; an even one encodes just the message the
        // index picks.
        if ((argument & 1) != 0 || i == index % messages.size()) {
            s.Say("EncodeFunction " + Quoted(messages[i]->GetName()));
            const size_t length = s.diag->EncodeFunction(messages[i], buffer.data(), buffer.size());
            s.Say(std::to_string(length) + " bytes");
        }
    }
    Outcome outcome;
    // Marks the step as one on which CheckSaidOnce judges repeats: encoding the same message again
    // must not log its reports a second time.
    outcome.effect = Effect::DiagChange;
    return outcome;
}

// Serves any type with a Clear method. A null object means the pick found nothing, and what then
// names the kind that is missing; otherwise it describes the object.
template <class T>
Outcome ClearOne(Session& s, T* object, const std::string& what, bool reset = false)
{
    if (object == nullptr) {
        return Nothing(s, what.c_str());
    }
    s.Say("Clear " + what);
    object->Clear();
    // reset is set for the diagnostic library, whose clear starts its log over; clearing a single
    // network object leaves the lines already said in force.
    return reset ? ResetOutcome() : Outcome();
}

// Describes the object by its id and names. The callers build this text before ClearOne runs, as
// the clear may take away the very names it quotes.
std::string DbcPlace(const DbcObject& object)
{
    std::string text = "DBC";
    if (object.message != nullptr) {
        text += " message " + std::to_string(object.message->GetId()) + " " + Quoted(object.message->GetName());
    }
    if (object.signal != nullptr) {
        text += " signal " + Quoted(object.signal->GetName());
    }
    if (object.node != nullptr) {
        text += " node " + Quoted(object.node->GetName());
    }
    return text;
}

} // namespace

const std::vector<Fixture>& Fixtures()
{
    // The order within one loader decides which file an argument picks, and every loader used by
    // the operations needs at least one row. Most kinds pair a whole file with a damaged one.
    static const std::vector<Fixture> fixtures = {
        {"network.dbc", "fuzz/sequence/fixtures/network.dbc", Loader::Dbc},
        {"errors.dbc", "fuzz/seeds/dbc/errors.dbc", Loader::Dbc},
        {"body.ldf", "data/ldf/body.ldf", Loader::Ldf},
        {"truncated.ldf", "fuzz/seeds/ldf/truncated.ldf", Loader::Ldf},
        {"made_up_names.arxml", "fuzz/sequence/fixtures/made_up_names.arxml", Loader::Arxml},
        {"services.cdd", "fuzz/seeds/candela/services.cdd", Loader::Candela},
        {"truncated.cdd", "fuzz/seeds/candela/truncated.cdd", Loader::Candela},
        {"params.odx-d", "fuzz/seeds/odx/params.odx-d", Loader::Odx},
    };
    return fixtures;
}

// Each row: the operation's name (as the step prints it) and what it does.
const std::vector<Operation>& Operations()
{
    // The functions share one signature: the session, an index that usually picks the object, and
    // an argument that picks the variant. Those that need only one of the two leave the other
    // unnamed.
    static const std::vector<Operation> operations = {
        {"LoadDbc", [](Session& s, uint8_t, uint8_t a) { return NetLoad(s, a, Loader::Dbc); }},
        {"LoadLdf", [](Session& s, uint8_t, uint8_t a) { return NetLoad(s, a, Loader::Ldf); }},
        {"LoadArxml", [](Session& s, uint8_t, uint8_t a) { return NetLoad(s, a, Loader::Arxml); }},
        {"LoadCandelaFile", [](Session& s, uint8_t, uint8_t a) { return DiagLoad(s, a, Loader::Candela); }},
        {"LoadOdxFile", [](Session& s, uint8_t, uint8_t a) { return DiagLoad(s, a, Loader::Odx); }},
        {"LoadWorkspace",
         [](Session& s, uint8_t, uint8_t) { return WorkspaceLoad(s, s.In("workspace.xzel"), "workspace", false); }},
        {"LoadWorkspaceCut",
         [](Session& s, uint8_t i, uint8_t a) {
             // The argument picks the span the cut falls in (the whole file,
             // its networks, its diagnostic part), the index where in it.
             const std::string whole = ReadBytes(s.In("workspace.xzel")).bytes;
             // A missing tag makes find return npos, and the min turns that into the file's size.
             const size_t diagStart = std::min(whole.find("<DiagnoseLib"), whole.size());
             // 14 is the length of the closing tag, so the span ends just after it; for the
             // networks below it is 12.
             const size_t diagEnd = std::min(whole.rfind("</DiagnoseLib>") + 14, whole.size());
             const size_t netStart = std::min(whole.find("<NetConfig"), whole.size());
             const size_t netEnd = std::min(whole.rfind("</NetConfig>") + 12, whole.size());
             const size_t spans[3][2] = {{0, whole.size()}, {netStart, netEnd}, {diagStart, diagEnd}};
             const size_t* span = spans[a % 3];
             // If an element is missing, its start is the file's size and its end lies no further,
             // so this test prevents an unsigned underflow and the cut falls at the start of the
             // span.
             const size_t length = span[1] > span[0] ? span[1] - span[0] : 0;
             // Multiplies before dividing to keep the precision. For a span of 1000 bytes, index
             // 128 cuts 500 bytes in and index 255 cuts 996 bytes in, so the end itself is never
             // reached.
             const size_t offset = span[0] + length * i / 256;
             s.Say("cut at " + std::to_string(offset) + " of " + std::to_string(whole.size()));
             // The stream is a temporary that closes at the end of this statement, so the file is
             // complete on disk before WorkspaceLoad opens it.
             std::ofstream(s.In("cut.xzel"), std::ios::binary) << whole.substr(0, offset);
             // A cut at or before the start leaves no diagnostic part to load, and one at the end
             // or later leaves it whole. Only a cut in between makes its ECUs suspect.
             const bool diagCut = offset > diagStart && offset < diagEnd;
             // The offset is part of the key, because a cut elsewhere may log a different number
             // of warnings; only equal cuts are compared.
             return WorkspaceLoad(s, s.In("cut.xzel"), "cut " + std::to_string(offset), diagCut);
         }},
        {"Reopen",
         [](Session& s, uint8_t i, uint8_t) {
             // Also keeps the modulo below from dividing by zero.
             if (s.saved.empty()) {
                 return Nothing(s, "saved file");
             }
             const std::string path = s.saved[i % s.saved.size()];
             s.Say("reopen " + path);
             // Takes the text after the last dot, so a target ending in .xzel gives xzel. The
             // extension decides the reader, as the list keeps no kind beside the path.
             const std::string extension = path.substr(path.rfind('.') + 1);
             if (extension == "xzel") {
                 // Keyed by what the file holds: a later cut or save may
                 // have written another workspace at the same path.
                 const std::string bytes = ReadBytes(path).bytes;
                 // The hash of the bytes makes a rewritten file a new load with a first count of
                 // its own, while reopening the same content is held to the earlier count.
                 return WorkspaceLoad(s, path,
                                      "reopen " + path + " #" + std::to_string(std::hash<std::string>()(bytes)));
             }
             if (extension == "dbc" || extension == "ldf") {
                 const size_t before = s.Files().size();
                 const NetLoadResult result =
                     extension == "dbc" ? s.config->LoadDbc(path.c_str()) : s.config->LoadLdf(path.c_str());
                 const std::vector<INetFile*> files = s.Files();
                 for (size_t f = before; f < files.size(); ++f) {
                     // Recorded as in NetLoad, so a file read back from a save can itself be the
                     // source of a later save.
                     s.sources[f] = SourceLoad{result, Lines(files[f]->GetLog())};
                 }
                 Outcome outcome;
                 outcome.effect = Effect::NetLoad;
                 return outcome;
             }
             // Saved ARXML and diagnostic XML documents end up here, as this operation has no load
             // for them.
             return Nothing(s, "reader for it");
         }},
        {"IQuarvel::Clear",
         [](Session& s, uint8_t, uint8_t) {
             s.Say("Clear the root");
             s.root->Clear();
             // Follows the clear at once, so that the session is set up again before the checks of
             // this step walk it.
             s.Recreate();
             return ResetOutcome();
         }},
        {"INetConfig::Clear",
         [](Session& s, uint8_t, uint8_t) {
             s.Say("Clear the configuration");
             s.config->Clear();
             s.networkChanged = false;
             // These records are keyed by the places of files and networks. Kept beyond the clear,
             // they would be taken for the records of whatever is loaded into the same places
             // next.
             s.sources.clear();
             s.convertedDbc.clear();
             s.convertedLdf.clear();
             return Outcome();
         }},
        {"INetFile::Clear",
         [](Session& s, uint8_t i, uint8_t) {
             const std::vector<INetFile*> files = s.Files();
             if (files.empty()) {
                 return Nothing(s, "file");
             }
             // A cleared file no longer holds what its load gave it, so the record goes too, and a
             // later save is not measured against that load.
             s.sources.erase(i % files.size());
             return ClearOne(s, files[i % files.size()], "file " + std::to_string(i % files.size()));
         },
         true},
        {"IDbcMessage::Clear",
         [](Session& s, uint8_t i, uint8_t) {
             const std::vector<DbcObject> objects = DbcMessages(s);
             const DbcObject* object = PickOne(objects, i);
             // Without a message to pick, ClearOne gets null together with the bare kind, which
             // becomes the text of a step that does nothing.
             return ClearOne(s, object ? object->message : nullptr, object ? DbcPlace(*object) : "DBC message");
         },
         true},
        {"IDbcSignal::Clear",
         [](Session& s, uint8_t i, uint8_t) {
             const std::vector<DbcObject> objects = DbcSignals(s);
             const DbcObject* object = PickOne(objects, i);
             return ClearOne(s, object ? object->signal : nullptr, object ? DbcPlace(*object) : "DBC signal");
         },
         true},
        {"IDbcNode::Clear",
         [](Session& s, uint8_t i, uint8_t) {
             const std::vector<DbcObject> objects = DbcNodes(s);
             const DbcObject* object = PickOne(objects, i);
             return ClearOne(s, object ? object->node : nullptr, object ? DbcPlace(*object) : "DBC node");
         },
         true},
        {"ILdfFrame::Clear",
         [](Session& s, uint8_t i, uint8_t a) {
             // The roles are split here: the argument picks the file, the index the frame within
             // it. The list of files contains converted forms as well.
             INetConfigLdfFile* file = Pick(LdfFiles(s), a);
             // Tests the file first and the count second, so neither a null file nor a modulo by
             // zero is reached.
             ILdfFrame* frame = file && file->GetFramesCount() ? file->GetFrame(i % file->GetFramesCount()) : nullptr;
             return ClearOne(s, frame, frame ? "LDF frame " + Quoted(frame->GetName()) : "LDF frame");
         },
         true},
        {"ILdfSignal::Clear",
         [](Session& s, uint8_t i, uint8_t a) {
             INetConfigLdfFile* file = Pick(LdfFiles(s), a);
             // Picks among all signals of the file, where LdfEdit keeps to the standard ones.
             ILdfSignal* signal =
                 file && file->GetSignalsCount() ? file->GetSignal(i % file->GetSignalsCount()) : nullptr;
             return ClearOne(s, signal, signal ? "LDF signal " + Quoted(signal->GetName()) : "LDF signal");
         },
         true},
        {"INetMessage::Clear",
         [](Session& s, uint8_t i, uint8_t a) {
             // As for the LDF objects, the argument picks the network and the index picks the
             // message within it; signals and ECUs below follow the same scheme.
             INetDataBase* base = Pick(DataBases(s), a);
             INetMessage* message =
                 base && base->GetMessageCount() ? base->GetMessage(i % base->GetMessageCount()) : nullptr;
             return ClearOne(s, message, message ? "network message " + Quoted(message->GetName()) : "message");
         },
         true},
        {"INetSignal::Clear",
         [](Session& s, uint8_t i, uint8_t a) {
             INetDataBase* base = Pick(DataBases(s), a);
             INetSignal* signal =
                 base && base->GetSignalCount() ? base->GetSignal(i % base->GetSignalCount()) : nullptr;
             return ClearOne(s, signal, signal ? "network signal " + Quoted(signal->GetName()) : "signal");
         },
         true},
        {"INetEcu::Clear",
         [](Session& s, uint8_t i, uint8_t a) {
             INetDataBase* base = Pick(DataBases(s), a);
             INetEcu* ecu = base && base->GetEcuCount() ? base->GetEcu(i % base->GetEcuCount()) : nullptr;
             return ClearOne(s, ecu, ecu ? "network ECU " + Quoted(ecu->GetName()) : "ECU");
         },
         true},
        {"IDiagnoseLib::Clear",
         [](Session& s, uint8_t, uint8_t) {
             // The library is about to be empty, so what the session knew of its loads, parked
             // documents and grouping no longer applies. A stale entry in failedEcus would make
             // CheckDiagSave doubt a later save.
             s.failedEcus.clear();
             s.goodLoad = false;
             s.parked = false;
             s.grouped = false;
             return ClearOne(s, s.diag, "the diagnostic library", true);
         }},
        {"INetDataBase::GetDbcFile",
         [](Session& s, uint8_t i, uint8_t) {
             const std::vector<INetDataBase*> bases = DataBases(s);
             if (bases.empty()) {
                 return Nothing(s, "network");
             }
             INetConfigDbcFile* form = bases[i % bases.size()]->GetDbcFile();
             s.Say("network " + std::to_string(i % bases.size()) + (form ? ": a DBC form" : ": none"));
             // Recorded for ARXML networks alone: the form of a network read from DBC is its file,
             // which DbcFiles already lists, and it would otherwise appear twice.
             if (form != nullptr && bases[i % bases.size()]->IsFromArxml()) {
                 s.convertedDbc.insert(i % bases.size());
             }
             return Outcome();
         }},
        {"INetDataBase::GetLdfFile",
         [](Session& s, uint8_t i, uint8_t) {
             const std::vector<INetDataBase*> bases = DataBases(s);
             if (bases.empty()) {
                 return Nothing(s, "network");
             }
             INetConfigLdfFile* form = bases[i % bases.size()]->GetLdfFile();
             s.Say("network " + std::to_string(i % bases.size()) + (form ? ": an LDF form" : ": none"));
             // The LDF counterpart of the record above, read by LdfFiles so that later edits and
             // clears can reach the converted form.
             if (form != nullptr && bases[i % bases.size()]->IsFromArxml()) {
                 s.convertedLdf.insert(i % bases.size());
             }
             return Outcome();
         }},
        {"DBC edit", DbcEdit, true},
        {"LDF edit", LdfEdit, true},
        {"IDiagnoseLib::Build",
         [](Session& s, uint8_t, uint8_t) {
             // Building uses up the parked documents, whether or not it succeeds, so a failed load
             // after this is judged on its own again.
             s.parked = false;
             std::set<std::string> before;
             for (IECU* ecu : Ecus(s)) {
                 before.insert(ecu->GetName());
             }
             s.Say(s.diag->Build() ? "true" : "false");
             // Passed as not failed, since only documents whose load had succeeded set the parked
             // flag. This also marks the library as holding something good.
             Taint(s, before, false);
             Outcome outcome;
             outcome.effect = Effect::DiagChange;
             return outcome;
         }},
        {"IDiagnoseLib::SetGroupBySid",
         [](Session& s, uint8_t, uint8_t a) {
             s.Say((a & 1) != 0 ? "on" : "off");
             s.diag->SetGroupBySid((a & 1) != 0);
             // Remembered for CheckReopens, which sets the same grouping in the reader before it
             // walks the reopened workspace.
             s.grouped = (a & 1) != 0;
             Outcome outcome;
             outcome.effect = Effect::DiagChange;
             return outcome;
         }},
        {"IParam::SetValueStr in range", [](Session& s, uint8_t i, uint8_t a) { return SetValue(s, i, a, 0); }},
        {"IParam::SetValueStr out of range", [](Session& s, uint8_t i, uint8_t a) { return SetValue(s, i, a, 1); }},
        {"IParam::SetValueStr count", [](Session& s, uint8_t i, uint8_t a) { return SetValue(s, i, a, 2); }},
        {"IDiagnoseLib::EncodeFunction", Encode},
        {"INetFile::Save", [](Session& s, uint8_t i, uint8_t a) { return SaveFile(s, i, a, true); }},
        {"INetFile::SaveAs", [](Session& s, uint8_t i, uint8_t a) { return SaveFile(s, i, a, false); }},
        {"INetConfig::SaveDataBaseAsDbc", [](Session& s, uint8_t i, uint8_t a) { return SaveDataBase(s, i, a, 1); }},
        {"INetConfig::SaveDataBaseAsLdf", [](Session& s, uint8_t i, uint8_t a) { return SaveDataBase(s, i, a, 2); }},
        {"INetDataBase::Save", [](Session& s, uint8_t i, uint8_t a) { return SaveDataBase(s, i, a, 0); }},
        {"IQuarvel::SaveWorkspace",
         [](Session& s, uint8_t, uint8_t a) {
             // Now and then over the cut workspace, whose failed load refuses it.
             const std::string target = (a & 3) == 3 ? s.In("cut.xzel") : s.OutPath(a, "xzel");
             // Save takes the walk's snapshot first for this kind. The lines come from the
             // configuration's log, and CheckReopens reads from them which names were written
             // otherwise.
             return Save(
                 s, SaveKind::Workspace, target, [&] { return s.root->SaveWorkspace(target.c_str()); },
                 [&s] { return ConfigLog(s); });
         }},
        {"IDiagnoseLib::SaveAll",
         [](Session& s, uint8_t, uint8_t a) {
             // The target's extension is xml, which the Reopen operation has no reader for; these
             // documents are checked by CheckDiagSave alone.
             const std::string target = s.OutPath(a, "xml");
             return DiagSave(s, target, [&] { return s.diag->SaveAll(target.c_str()); });
         }},
        {"IDiagnoseLib::SaveEcu",
         [](Session& s, uint8_t i, uint8_t a) {
             IECU* ecu = Pick(Ecus(s), i);
             if (ecu == nullptr) {
                 return Nothing(s, "ECU");
             }
             // Told before the save, because the step's own line names nothing but the target.
             s.Say("ECU " + Quoted(ecu->GetName()));
             const std::string target = s.OutPath(a, "xml");
             // The object was picked from the library in this same step, so the pointer is still
             // valid when Save runs the function.
             return DiagSave(s, target, [&] { return s.diag->SaveEcu(target.c_str(), ecu); });
         }},
        {"IDiagnoseLib::SaveFunctionalClass",
         [](Session& s, uint8_t i, uint8_t a) {
             // Picks among the classes of all ECUs together, not within one ECU, so the index runs
             // on from one ECU's classes to the next.
             IFunctionalClass* functionalClass = Pick(Classes(s), i);
             if (functionalClass == nullptr) {
                 return Nothing(s, "functional class");
             }
             const std::string target = s.OutPath(a, "xml");
             return DiagSave(s, target, [&] { return s.diag->SaveFunctionalClass(target.c_str(), functionalClass); });
         }},
        {"IDiagnoseLib::SaveService",
         [](Session& s, uint8_t i, uint8_t a) {
             // Likewise runs over the services of every functional class in turn, in the order
             // that Services lists them.
             IUDSService* service = Pick(Services(s), i);
             if (service == nullptr) {
                 return Nothing(s, "service");
             }
             const std::string target = s.OutPath(a, "xml");
             return DiagSave(s, target, [&] { return s.diag->SaveService(target.c_str(), service); });
         }},
    };
    return operations;
}

} // namespace fuzzseq
