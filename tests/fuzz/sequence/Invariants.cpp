// The table of invariants, checked after every step. A sanitizer report ends
// the process on its own, and an exception that leaves the library is caught
// where the step runs; the rows below look at the model and at what the step
// wrote and logged.
#include "fuzz/sequence/Sequence.h"

#include "quarvel/IDiagnoseLib.h"
#include "quarvel/IECU.h"
#include "quarvel/INetConfig.h"

#include "xml/NanoXML.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

namespace fuzzseq {
namespace {

// A function-local static, built on the first call and shared by Note, which counts a text, and
// PrintNotes, which lists the texts in the map's sorted order.
std::map<std::string, size_t>& Notes()
{
    static std::map<std::string, size_t> notes;
    return notes;
}

// A root of its own that reads what a save wrote; ended with the check.
class Reader {
public:
    // The initializers run in the order the fields are declared, so library_ is bound before root_
    // is created, and the body can then ask the finished root for its two parts.
    explicit Reader(const Library& library) : library_(library), root_(library.create())
    {
        config = root_->CreateNetConfig();
        diag = root_->CreateDiagnoseLib();
    }
    // Gives back the root alone, so config and diag must not be used once the Reader has gone.
    // Copying is deleted because two copies would destroy the same root twice.
    ~Reader() { library_.destroy(root_); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    IQuarvel& Root() { return *root_; }
    INetConfig* config;
    IDiagnoseLib* diag;

private:
    // Held by reference, so the Library has to outlive the Reader: the destructor still calls
    // through it.
    const Library& library_;
    IQuarvel* root_;
};

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// The save's own lines say it left something out (a failed load, a cut part,
// an emptied object): what reads back may lack it.
bool NamesLeftOut(const std::string& lines)
{
    // Plain substring tests over the whole text: one hit relaxes the comparisons in
    // CheckNetworkSave, CheckDiagSave and CheckReopens. The phrases must match the library's own
    // wording, or a save that did name a loss is held to the strict comparison.
    return Contains(lines, "left out") || Contains(lines, "not saved") || Contains(lines, "not written") ||
           Contains(lines, "were not") || Contains(lines, "was not");
}

// A warning or an error, as against the lines that tell times.
bool IsReport(const std::string& line)
{
    for (const char* start : {"Warning", "WARNING", "ERROR", "Error"}) {
        // rfind with position 0 can match at the start of the line and nowhere else, so a line
        // that merely mentions an error further on is not a report.
        if (line.rfind(start, 0) == 0) {
            return true;
        }
    }
    return false;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += "    " + line + "\n";
    }
    return text;
}

std::optional<Finding> Found(const char* invariant, const std::string& detail)
{
    return Finding{invariant, detail};
}

const char* const kWalk = "the walk from the root succeeds and the DBC links agree";
const char* const kReadsBack = "a save that says true wrote what its reader loads no worse than the source";
const char* const kRefusal = "a save that says false left its target as it was";
const char* const kLoadLines = "a load adds its own lines each time it runs, no more";
const char* const kSaidOnce = "a diagnostic line said is not said again until Clear or a load";
const char* const kReopens = "a workspace saved and reopened walks as before";

std::optional<Finding> CheckWalk(Session& s, const Outcome&)
{
    // No snapshot is wanted here, hence the null; Save asks the same walk for its text before a
    // workspace is saved.
    return Walk(s, nullptr);
}

// Loads the saved file into a fresh root and holds its result and its report lines against those
// recorded when the source was loaded.
std::optional<Finding> CheckNetworkSave(Session& s, const SaveRecord& r)
{
    if (r.sourceFailed) {
        return Found(kReadsBack, "the object holds a failed load, yet the save wrote " + r.target);
    }
    Reader reader(s.library);
    const bool dbc = r.kind == SaveKind::Dbc || r.kind == SaveKind::ConvertedDbc;
    const NetLoadResult result = dbc ? reader.config->LoadDbc(r.target.c_str()) : reader.config->LoadLdf(r.target.c_str());
    const std::vector<std::string> lines = Lines(reader.config->GetLog());
    const bool converted = r.kind == SaveKind::ConvertedDbc || r.kind == SaveKind::ConvertedLdf;
    // A conversion has no earlier load to be measured by, and an unknown source gives no figure
    // either, so both must load with Ok. Otherwise the file may load as badly as its source did,
    // but no worse.
    const NetLoadResult allowed = converted || !r.sourceKnown ? NetLoadResult::Ok : r.sourceResult;
    // The comparison by number relies on NetLoadResult running from the best result to the worst.
    if (static_cast<int>(result) > static_cast<int>(allowed)) {
        return Found(kReadsBack, "the file written loads with result " + std::to_string(static_cast<int>(result)) +
                                     ", its source with " + std::to_string(static_cast<int>(allowed)) +
                                     "\n  the save's lines:\n" + Joined(Lines(r.lines)) + "  the load's lines:\n" +
                                     Joined(lines));
    }
    // The line comparison needs a source's lines and a complete file. A conversion lacks the
    // first, and a save that named a loss lacks the second.
    if (converted || NamesLeftOut(r.lines)) {
        return std::nullopt;
    }
    std::vector<std::string> known;
    for (const std::string& line : r.sourceLines) {
        // Source and saved file differ in path and often in line position, so both sides pass
        // through Comparable before they are matched.
        known.push_back(Comparable(line, {s.folders.run}));
    }
    for (const std::string& line : lines) {
        // Looks one way: a report the source's load did not have is a finding, while a report that
        // has gone is accepted. Lines that are not reports, such as times, are passed over.
        if (IsReport(line) && std::find(known.begin(), known.end(), Comparable(line, {s.folders.run})) == known.end()) {
            return Found(kReadsBack, "the file written loads with a line its source's load did not have:\n    " + line +
                                         "\n  the source's lines:\n" + Joined(r.sourceLines));
        }
    }
    return std::nullopt;
}

std::optional<Finding> CheckDiagSave(Session& s, const SaveRecord& r)
{
    NanoXML document;
    NanoXmlParseResult parse;
    // Both tests are needed: the load has to succeed, and the parse has to reach the end of the
    // document.
    if (!document.LoadFile(r.target.c_str(), false, parse) || !parse.Complete()) {
        return Found(kReadsBack, "the document written does not parse whole: " + parse.Message());
    }
    // Only failed loads gave the library what it holds; a save that names
    // what it left out has judged the failed part itself.
    const bool onlyFailed = !s.failedEcus.empty() && !s.goodLoad && !NamesLeftOut(r.lines);
    if (onlyFailed) {
        return Found(kReadsBack, "every ECU the library holds came from a failed load, yet the save wrote " + r.target);
    }
    return std::nullopt;
}

std::optional<Finding> CheckSavedReadsBack(Session& s, const Outcome& o)
{
    const SaveRecord& r = o.save;
    // Saves that said false are left to CheckRefusal, which looks at the same record from the
    // other side.
    if (o.effect != Effect::Save || !r.saved) {
        return std::nullopt;
    }
    // Asked before the kind is looked at, so it also covers the kinds that the switch below passes
    // over.
    if (!ReadBytes(r.target).exists) {
        return Found(kReadsBack, "the save said true and wrote no file at " + r.target);
    }
    switch (r.kind) {
    case SaveKind::Dbc:
    case SaveKind::Ldf:
    case SaveKind::ConvertedDbc:
    case SaveKind::ConvertedLdf:
        return CheckNetworkSave(s, r);
    case SaveKind::Diag:
        return CheckDiagSave(s, r);
    // A workspace is read back by CheckReopens instead; an ARXML save is recorded as
    // SaveKind::None and is held to no more than the file's existence.
    default:
        return std::nullopt;
    }
}

std::optional<Finding> CheckRefusal(Session&, const Outcome& o)
{
    const SaveRecord& r = o.save;
    if (o.effect != Effect::Save || r.saved) {
        return std::nullopt;
    }
    const FileBytes now = ReadBytes(r.target);
    // Existence and bytes are compared with what Save read just before the call, so a target that
    // was absent must still be absent, not merely empty.
    if (now.exists != r.before.exists || now.bytes != r.before.bytes) {
        return Found(kRefusal, "the save said false and " + std::string(now.exists ? "changed " : "removed ") + r.target);
    }
    return std::nullopt;
}

// The diagnostic library's log: the lines a step added.
std::vector<std::string> AddedDiagLines(Session& s)
{
    const std::string now = s.diag->GetLog();
    // If the old log is a prefix of the new one, the rest is what was added: "a\n" followed by
    // "a\nb\n" gives "b\n". If it is not, the log was emptied in between and all of it counts as
    // new.
    const std::string added =
        now.compare(0, s.diagLog.size(), s.diagLog) == 0 ? now.substr(s.diagLog.size()) : now;
    // Moves the mark forward, so a second call within the same step would find nothing added.
    s.diagLog = now;
    return Lines(added);
}

// The lines a step added to the diagnostic library's log; the rows below
// look at them.
std::optional<Finding> CheckSaidOnce(Session& s, const Outcome& o)
{
    // Kept in the session because CheckLoadLines counts these same lines afterwards. This row has
    // to stay ahead of that one in kInvariants.
    s.added = AddedDiagLines(s);
    if (o.effect == Effect::Reset || o.effect == Effect::DiagLoad) {
        s.said.clear();
    }
    if (o.valueSet) {
        // A message's lines of its size, steps and items come again when its values change.
        for (auto it = s.said.begin(); it != s.said.end();) {
            // erase returns the iterator after the removed element, which keeps the loop valid
            // while it deletes.
            it = Contains(*it, "not encoded") || Contains(*it, "items") || Contains(*it, "are not listed")
                     ? s.said.erase(it)
                     : std::next(it);
        }
    }
    for (const std::string& line : s.added) {
        // Steps of other kinds are not judged, yet their lines are still remembered below. As the
        // insertion happens inside the loop, a report that comes twice within one step is caught
        // as well.
        if (o.effect == Effect::DiagChange && IsReport(line) && s.said.count(line) > 0) {
            return Found(kSaidOnce, "said again:\n    " + line);
        }
        s.said.insert(line);
    }
    return std::nullopt;
}

std::optional<Finding> CheckLoadLines(Session& s, const Outcome& o)
{
    // Steps that carry no key, network loads among them, are not counted.
    if (o.loadKey.empty()) {
        return std::nullopt;
    }
    const size_t reports = std::count_if(s.added.begin(), s.added.end(), IsReport);
    // emplace keeps the count of the first run and leaves it alone later. If a load first added 3
    // reports, 3 or 2 pass the next time and 4 is a finding.
    auto [first, isNew] = s.loadLines.emplace(o.loadKey, reports);
    if (!isNew && reports > first->second) {
        return Found(kLoadLines, "the load \"" + o.loadKey + "\" added " + std::to_string(reports) +
                                     " warnings; the first time it ran, " + std::to_string(first->second) + ":\n" +
                                     Joined(s.added));
    }
    return std::nullopt;
}

// Loads the saved workspace into a root of its own, walks it, and compares the text of that walk
// with the snapshot Save took just before writing.
std::optional<Finding> CheckReopens(Session& s, const Outcome& o)
{
    const SaveRecord& r = o.save;
    if (o.effect != Effect::Save || r.kind != SaveKind::Workspace || !r.saved) {
        return std::nullopt;
    }
    Reader reader(s.library);
    if (!reader.Root().LoadWorkspace(r.target.c_str())) {
        return Found(kReopens, "the workspace written does not load:\n" + Joined(Lines(reader.diag->GetLog())));
    }
    // The reader gets the session's grouping, so that both walks describe the services under the
    // same setting.
    if (s.grouped) {
        reader.diag->SetGroupBySid(true);
    }
    std::string again;
    bool notes = false;
    if (auto finding = WalkRoot(reader.config, reader.diag, &again, &notes)) {
        return Found(kReopens, "the reopened workspace: " + finding->detail);
    }
    // From here on the two texts must be equal, which cannot be asked when the save named a loss
    // or the walk raised its notes flag. The load and the walk itself have been checked by then.
    if (NamesLeftOut(r.lines) || notes) {
        return std::nullopt;
    }
    // The networks as the workspace holds them: the names the save said it
    // wrote otherwise, and nothing of them where a step changed a network's
    // file or its generic model (the two are kept apart until a load).
    std::string before = r.snapshot;
    if (s.networkChanged) {
        // Drops the text ahead of the diagnostics heading. Without that heading find gives npos,
        // and erase then empties the string.
        before.erase(0, before.find("diagnostics\n"));
        again.erase(0, again.find("diagnostics\n"));
    }
    for (const std::string& line : Lines(r.lines)) {
        const size_t name = line.find(" name \"");
        const size_t written = line.find("written as \"");
        if (name == std::string::npos || written == std::string::npos) {
            continue;
        }
        // The offsets are the lengths of the marks: 7 for the text up to and including the quote
        // after name, 12 for the one after written as. A line with name "Two words" written as
        // "Two_words" gives from = Two words and to = Two_words.
        const size_t nameEnd = line.find('"', name + 7);
        const std::string from = line.substr(name + 7, nameEnd - name - 7);
        const std::string to = line.substr(written + 12, line.find('"', written + 12) - written - 12);
        // A name stands in the snapshot in two forms, in quotes or after " in " at the end of a
        // line, and both are rewritten to the new name.
        for (const std::string& form : {std::string("\"") + from + "\"", " in " + from + "\n"}) {
            const std::string replacement = form[0] == '"' ? "\"" + to + "\"" : " in " + to + "\n";
            const size_t networksEnd = before.find("diagnostics\n");
            // A miss returns npos, the largest size_t, so it is never below networksEnd and ends
            // the loop.
            for (size_t at = before.find(form); at < networksEnd; at = before.find(form, at + 1)) {
                before.replace(at, form.size(), replacement);
            }
        }
    }
    if (again == before) {
        return std::nullopt;
    }
    // With the variable set, both texts are written out whole for a diff. The folder must exist
    // already, since ofstream does not create one.
    if (const char* folder = std::getenv("QUARVEL_SEQUENCE_SNAPSHOTS")) {
        std::ofstream(std::string(folder) + "/before.txt") << before;
        std::ofstream(std::string(folder) + "/after.txt") << again;
    }
    const std::vector<std::string> was = Lines(before);
    const std::vector<std::string> is = Lines(again);
    size_t i = 0;
    // Stops at the first line that differs or where the shorter text ends; the message counts
    // lines from one and shows "(end)" for the side that ran out.
    while (i < was.size() && i < is.size() && was[i] == is[i]) {
        ++i;
    }
    return Found(kReopens, "first difference, line " + std::to_string(i + 1) + ":\n    before: " +
                               (i < was.size() ? was[i] : "(end)") + "\n    after:  " + (i < is.size() ? is[i] : "(end)") +
                               "\n  the save's lines:\n" + Joined(Lines(r.lines)));
}

// Each row: the invariant's check, in the order they run.
struct Invariant {
    const char* name;
    // An empty optional means the invariant holds. The session is not const, because some checks
    // carry their bookkeeping from step to step in it.
    std::optional<Finding> (*check)(Session& session, const Outcome& outcome);
};

// The order matters: CheckSaidOnce fills the session's added lines, and CheckLoadLines reads them.
const Invariant kInvariants[] = {
    {kWalk, CheckWalk},
    {kReadsBack, CheckSavedReadsBack},
    {kRefusal, CheckRefusal},
    {kSaidOnce, CheckSaidOnce},
    {kLoadLines, CheckLoadLines},
    {kReopens, CheckReopens},
};

} // namespace

std::optional<Finding> CheckStep(Session& session, const Outcome& outcome)
{
    for (const Invariant& invariant : kInvariants) {
        // The first finding ends the round, so the later rows neither run nor update their records
        // for that step.
        if (auto finding = invariant.check(session, outcome)) {
            return finding;
        }
    }
    return std::nullopt;
}

void Note(const std::string& text)
{
    ++Notes()[text];
}

void PrintNotes()
{
    for (const auto& [text, count] : Notes()) {
        std::printf("note (%zu times): %s\n", count, text.c_str());
    }
}

// Reduces a log line to what two loads of equal content share, by cutting the position at its end
// and masking the paths.
std::string Comparable(std::string line, const std::vector<std::string>& paths)
{
    const size_t at = line.find("Line(");
    if (at != std::string::npos) {
        line.resize(at);
    }
    for (const std::string& path : paths) {
        // The search starts over from the beginning after a replacement, so an entry of paths must
        // be neither empty nor a part of "<path>", or it would be found again without end.
        for (size_t found = line.find(path); found != std::string::npos; found = line.find(path)) {
            size_t end = found + path.size();
            // Runs on past the folder to the end of the file name. With the folder /run, a quoted
            // "/run/a.dbc" becomes "<path>".
            while (end < line.size() && line[end] != '"' && line[end] != ' ' && line[end] != ':' && line[end] != '\'') {
                ++end;
            }
            line.replace(found, end - found, "<path>");
        }
    }
    // Cutting at the position mark can leave a space behind, which would make otherwise equal
    // lines differ.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}

} // namespace fuzzseq
