// The sequence fuzz target: it binds libQuarvel.so at run time, as a host
// does, and plays an input as steps of public operations on a new root and an
// empty scratch folder, checking the invariants after every step. Each step
// is three bytes: the operation, the index of its object among those of its
// kind the root holds now, and an argument; so every input is a sequence to
// play. No object pointer outlives its step: each step finds its objects
// again from the root and the objects the root created.
#pragma once

#include "quarvel/IQuarvel.h"
#include "quarvel/NetTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class IDiagnoseLib;
class INetConfig;
class INetFile;

namespace fuzzseq {

// The two exports of a bound libQuarvel.so.
struct Library {
    void* handle = nullptr;
    CreateQuarvelInstanceFunction create = nullptr;
    DeleteQuarvelInstanceFunction destroy = nullptr;
};

// Where a run reads and writes. Every sequence starts from the same files at
// the same paths: the input folder holds copies of the fixtures and the
// workspace made of them, the output folder is empty.
struct Folders {
    std::string run;    // the run's own folder
    std::string in;     // run/in: fixtures and the workspace, copied anew for each sequence
    std::string out;    // run/out: where the saves write
    std::string source; // the fixtures as kept in the tree
};

// A fixture: its file name in the input folder and the loader that reads it.
enum class Loader { Dbc, Ldf, Arxml, Candela, Odx };
struct Fixture {
    const char* name;
    const char* from; // path below the tests folder
    Loader loader;
};
const std::vector<Fixture>& Fixtures();

// The bytes a save is compared with: what stood at the target before.
struct FileBytes {
    bool exists = false;
    std::string bytes;
};
FileBytes ReadBytes(const std::string& path);
std::vector<std::string> Lines(const std::string& text);

// What a step did, for the invariants.
enum class Effect {
    None,
    NetLoad,       // a load into the network configuration
    DiagLoad,      // a load into the diagnostic library (a workspace too)
    Reset,         // a Clear that ends what the logs' lines were about
    DiagChange,    // Build, regrouping, an encode or a parameter set
    Save,
};

enum class SaveKind { None, Dbc, Ldf, ConvertedDbc, ConvertedLdf, Workspace, Diag };

struct SaveRecord {
    SaveKind kind = SaveKind::None;
    std::string target;
    FileBytes before;
    bool saved = false;
    std::string lines;               // the lines the save added to the log it writes to
    NetLoadResult sourceResult = NetLoadResult::Ok;
    std::vector<std::string> sourceLines; // the source's own load lines; none known: empty
    bool sourceKnown = false;
    bool sourceFailed = false;       // the object holds a failed load: it must write nothing
    std::string snapshot;            // a workspace save: the root's walk before it
};

struct Outcome {
    Effect effect = Effect::None;
    std::string loadKey;    // which load ran, for the count of its lines
    bool valueSet = false;  // a parameter set: a message's lines may come again with its values
    SaveRecord save;
};

// What a load of a network file left with its file object: its result and
// lines, by the file's place in the configuration.
struct SourceLoad {
    NetLoadResult result = NetLoadResult::Ok;
    std::vector<std::string> lines;
};

class Session;

// One row of the table of operations.
struct Operation {
    const char* name;
    Outcome (*run)(Session& session, uint8_t index, uint8_t argument);
    // It changes a network's file or generic model, which the two keep apart.
    bool changesNetwork = false;
};
const std::vector<Operation>& Operations();

// A broken invariant: its name and what was seen.
struct Finding {
    std::string invariant;
    std::string detail;
};

class Session {
public:
    Session(const Library& library, const Folders& folders, bool quiet);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Plays the input; the first finding ends it, unless goesOn takes it.
    std::optional<Finding> Play(const uint8_t* data, size_t size);
    std::function<bool(const Finding&)> goesOn;

    const Library& library;
    const Folders& folders;
    bool quiet;

    IQuarvel* root = nullptr;
    INetConfig* config = nullptr; // made by the root; ends with its Clear
    IDiagnoseLib* diag = nullptr;

    // Kept by place, never by pointer: the loads of the configuration's files.
    std::map<size_t, SourceLoad> sources;
    // Diagnostic lines said since the last Clear or load, and the line count
    // of each load the first time it ran.
    std::set<std::string> said;
    std::map<std::string, size_t> loadLines;
    std::vector<std::string> added; // the lines the last step added
    // ECU names that failed loads gave, whether a load into the library
    // succeeded since its last Clear, and whether documents are parked
    // unbuilt (a later build adds theirs).
    std::set<std::string> failedEcus;
    bool goodLoad = false;
    bool parked = false;
    std::string diagLog;
    std::vector<std::string> saved; // paths written by saves that said true
    // The databases whose DBC or LDF form a step asked for, by place: the
    // steps after it reach that form, the walk does not.
    std::set<size_t> convertedDbc;
    std::set<size_t> convertedLdf;
    // A step changed a network's file or its generic model since the
    // configuration was last emptied.
    bool networkChanged = false;
    // Services grouped by service id: a workspace keeps them as read, so a
    // reopened one is grouped again before it is compared.
    bool grouped = false;
    size_t operationsRun[64] = {};

    void Say(const std::string& text) const;
    std::vector<INetFile*> Files() const;
    void Recreate();
    std::string OutPath(uint8_t argument, const char* extension) const;
    std::string In(const char* name) const { return folders.in + "/" + name; }
};

// The file objects a configuration keeps, as INetConfig::GetFile hands them
// out (it converts nothing and logs nothing).
std::vector<INetFile*> FilesOf(INetConfig* config);

// The walk from the root: every object the interfaces reach, every count and
// name, and the links of the DBC files; a finding when one does not hold. The
// snapshot holds the names, counts and values (no logs, paths or statuses).
std::optional<Finding> Walk(const Session& session, std::string* snapshot);
// The same of another root, for the workspace a save wrote.
std::optional<Finding> WalkRoot(INetConfig* config, IDiagnoseLib* diag, std::string* snapshot, bool* notes);

// The invariants that look at what a step did.
std::optional<Finding> CheckStep(Session& session, const Outcome& outcome);

// The run's one-sided links of other formats, named once each and counted.
void Note(const std::string& text);
void PrintNotes();

// Line text as compared across loads: the part before "Line(", with the
// paths given put back as "<path>".
std::string Comparable(std::string line, const std::vector<std::string>& paths);

} // namespace fuzzseq
