// The sequence target's runs: replaying inputs, random sequences from a seed,
// shortening a sequence that finds something, and libFuzzer's entry points.
//
//   fuzz_sequence [--library PATH] DIR_OR_FILE...        replays inputs
//   fuzz_sequence [--library PATH] --random N --seed S   runs N random sequences
//   fuzz_sequence [--library PATH] --minimise FILE       writes FILE.min
//   options: --seconds T (stop the random run then), --quiet (print the
//   steps of a finding only), --input PATH (where each input is written
//   before it runs; default fuzz_sequence.input), --skip TEXT and --only
//   TEXT (a random run goes on past the findings that hold TEXT, or that
//   do not), --go-on (the sequence too goes on past them: for the
//   sanitizer build, where a list that still holds a destroyed object is
//   named by the walk before anything reads it)
//
// With QUARVEL_SEQUENCE_SNAPSHOTS=DIR, a reopened workspace that walks
// otherwise leaves both walks in DIR/before.txt and DIR/after.txt.
//
// Exit codes: 0 nothing found, 1 a finding, 2 bad usage or a library that
// does not bind, 77 fixtures absent.
#include "fuzz/sequence/Sequence.h"

#include "quarvel/IDiagnoseLib.h"
#include "quarvel/IECU.h"
#include "quarvel/IFunctionalClass.h"
#include "quarvel/IParam.h"
#include "quarvel/IUDSFunction.h"
#include "quarvel/IUDSService.h"
#include "quarvel/INetConfig.h"

#include "util/Platform.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace fs = std::filesystem;

namespace fuzzseq {

// A file that cannot be opened gives exists false and no bytes, while an empty file gives exists
// true and no bytes; the two must stay apart for callers such as Replay. Binary mode keeps the
// bytes as they stand.
FileBytes ReadBytes(const std::string& path)
{
    FileBytes result;
    std::ifstream in(path, std::ios::binary);
    if (in) {
        result.exists = true;
        result.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return result;
}

// Splits at '\n', takes one '\r' off the end of a line and leaves out lines that are then empty:
// "a\r\n\nb" gives "a" and "b". The last line needs no newline.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
        // For a last line without a newline, end is the size of the text, so start goes one past
        // it and the loop ends.
        start = end + 1;
    }
    return lines;
}

// Keeps references to the library and the folders, so both must outlive the session. The root is
// made in the initialiser list because Recreate in the body already needs it.
Session::Session(const Library& library_, const Folders& folders_, bool quiet_)
    : library(library_), folders(folders_), quiet(quiet_), root(library_.create())
{
    Recreate();
}

// Only the root is handed back; config and diag came from it and are not released on their own.
Session::~Session()
{
    library.destroy(root);
}

// Asks the root for its two parts again and forgets what was noted about the earlier ones, so
// later checks do not compare new objects with old notes. The fields loadLines, added, saved and
// operationsRun are left as they are.
void Session::Recreate()
{
    config = root->CreateNetConfig();
    diag = root->CreateDiagnoseLib();
    sources.clear();
    said.clear();
    failedEcus.clear();
    goodLoad = false;
    parked = false;
    convertedDbc.clear();
    convertedLdf.clear();
    networkChanged = false;
    grouped = false;
    diagLog.clear();
}

// The flush puts each line out before the next call into the library, so a crash does not swallow
// the steps that led to it.
void Session::Say(const std::string& text) const
{
    if (!quiet) {
        std::printf("    %s\n", text.c_str());
        std::fflush(stdout);
    }
}

std::vector<INetFile*> Session::Files() const
{
    return FilesOf(config);
}

// Bit 2 of the argument alone picks the name: 3 gives "a.", 4 and 12 give "b.". With only two
// names for each extension, a later save can meet the file of an earlier one. The extension is
// given without its dot.
std::string Session::OutPath(uint8_t argument, const char* extension) const
{
    return folders.out + "/" + ((argument & 4) != 0 ? "b." : "a.") + extension;
}

// For each step, runs the operation, then updates the session's counters, then lets CheckStep
// judge the outcome. The session keeps its state between steps, so an operation works on what the
// earlier ones left behind.
std::optional<Finding> Session::Play(const uint8_t* data, size_t size)
{
    const std::vector<Operation>& operations = Operations();
    // Rounds a part step up to a whole one and stops at 64 steps: 4 bytes are two steps, no bytes
    // are none, and bytes from the 193rd on are not read.
    const size_t steps = std::min<size_t>((size + 2) / 3, 64);
    for (size_t k = 0; k < steps; ++k) {
        // Bytes past the end read as 0, so an input of 4 bytes plays its second step with index 0
        // and argument 0.
        auto byte = [&](size_t i) { return i < size ? data[i] : uint8_t(0); };
        // The remainder lets any byte name an operation. It also ties saved inputs to the table:
        // adding, removing or moving a row changes which operation their bytes play.
        const size_t which = byte(3 * k) % operations.size();
        const uint8_t index = byte(3 * k + 1);
        const uint8_t argument = byte(3 * k + 2);
        if (!quiet) {
            std::printf("  step %zu: %s (index %u, argument %u)\n", k + 1, operations[which].name, index, argument);
            std::fflush(stdout);
        }
        Outcome outcome;
        // An exception out of an operation ends the sequence at once: it is not offered to goesOn,
        // and its detail is the bare message without the step's number and name.
        try {
            outcome = operations[which].run(*this, index, argument);
        } catch (const std::exception& error) {
            return Finding{"no exception leaves the library", error.what()};
        } catch (...) {
            return Finding{"no exception leaves the library", "an exception of an unknown type"};
        }
        ++operationsRun[which];
        // Joined in after the operation has run, so that an operation that calls Recreate, which
        // clears the flag, cannot lose its own mark. CheckStep then sees the new value.
        networkChanged = networkChanged || operations[which].changesNetwork;
        std::optional<Finding> finding;
        try {
            // An exception in here becomes a finding like those the check returns, so it gets the
            // step's number below and goesOn may take it.
            finding = CheckStep(*this, outcome);
        } catch (...) {
            finding = Finding{"no exception leaves the library", "an exception while checking the step"};
        }
        if (finding) {
            // Count takes the operation's name from between the first pair of parentheses in this
            // text, so the form "after step 3 (name): ..." has to be kept.
            finding->detail = "after step " + std::to_string(k + 1) + " (" + operations[which].name + "): " +
                              finding->detail;
            if (!goesOn || !goesOn(*finding)) {
                return finding;
            }
        }
    }
    return std::nullopt;
}

} // namespace fuzzseq

namespace {

using namespace fuzzseq;

// What lasts from one sequence to the next: the bound library, the folders, the options and the
// totals. Sessions refer to its library and folders, and the goesOn callback to the whole of it,
// so it must outlive them.
struct Run {
    Library library;
    Folders folders;
    std::string workspace; // the bytes of the workspace made at start-up
    std::string inputPath = "fuzz_sequence.input";
    bool quiet = false;
    // The totals over all sequences played by PlayOne, in the order of the table of operations.
    size_t operationsRun[64] = {};
    // A random run goes on past findings that hold one of skip, or none of
    // only when it is given, and counts them.
    std::vector<std::string> skip;
    std::vector<std::string> only;
    // How often each kind of finding was passed over, under the key "invariant, operation" that
    // Count builds.
    std::map<std::string, size_t> passed;
    bool goOn = false; // a sequence goes on past them too
};

// Counts a finding passed over by the invariant and the operation of its step.
bool Count(Run& run, const Finding& finding)
{
    // From "after step 3 (Name): text" this takes "Name". A detail without parentheses, as an
    // exception may give, is used whole: find returns npos, op + 1 wraps to 0 and the length
    // becomes npos. The result is true so that callers can chain the call after Passes.
    const size_t op = finding.detail.find('(');
    ++run.passed[finding.invariant + ", " + finding.detail.substr(op + 1, finding.detail.find(')') - op - 1)];
    return true;
}

// Tells whether a finding is to be passed over. The skip texts are asked first and win over only.
// With only given, a finding that holds none of its texts is passed over; with neither list, none
// is.
bool Passes(const Run& run, const Finding& finding)
{
    const std::string text = finding.invariant + ": " + finding.detail;
    for (const std::string& part : run.skip) {
        if (text.find(part) != std::string::npos) {
            return true;
        }
    }
    for (const std::string& part : run.only) {
        if (text.find(part) != std::string::npos) {
            return false;
        }
    }
    return !run.only.empty();
}

// Loads the library, looks up its two exports by name and makes and destroys one root as a trial,
// so a library that gives none is told here and not in the middle of a run. The handle is kept
// open, since create and destroy point into the loaded library.
bool Bind(const std::string& path, Library& library)
{
    std::string error;
    library.handle = platform::LoadLibrary(path, &error);
    if (library.handle == nullptr) {
        std::fprintf(stderr, "fuzz_sequence: cannot load %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    library.create = reinterpret_cast<CreateQuarvelInstanceFunction>(
        platform::LookUpSymbol(library.handle, "CreateQuarvelInstance"));
    library.destroy = reinterpret_cast<DeleteQuarvelInstanceFunction>(
        platform::LookUpSymbol(library.handle, "DeleteQuarvelInstance"));
    if (library.create == nullptr || library.destroy == nullptr) {
        std::fprintf(stderr, "fuzz_sequence: %s does not export the two entry points\n", path.c_str());
        return false;
    }
    IQuarvel* root = library.create();
    if (root == nullptr) {
        std::fprintf(stderr, "fuzz_sequence: %s gives no root\n", path.c_str());
        return false;
    }
    library.destroy(root);
    return true;
}

// Lays the input folder anew: the fixtures, and the workspace once it is made.
void Lay(const Run& run)
{
    // Only the removals take the error code and so do not throw, as on the first call, when
    // neither folder exists yet. A folder that cannot be made or a fixture that cannot be copied
    // throws.
    std::error_code ec;
    fs::remove_all(run.folders.in, ec);
    fs::remove_all(run.folders.out, ec);
    fs::create_directories(run.folders.in);
    fs::create_directories(run.folders.out);
    for (const Fixture& fixture : Fixtures()) {
        fs::copy_file(run.folders.source + "/" + fixture.from, run.folders.in + "/" + fixture.name,
                      fs::copy_options::overwrite_existing);
    }
    // Still empty when MakeWorkspace calls this, so that the first laying holds the fixtures
    // alone.
    if (!run.workspace.empty()) {
        // The unnamed stream is closed at the end of the statement, so the file is complete before
        // a session opens it.
        std::ofstream(run.folders.in + "/workspace.xzel", std::ios::binary) << run.workspace;
    }
}

// The workspace of the fixtures, made by the bound library itself, so that
// every build reads the workspace its own writer makes.
bool MakeWorkspace(Run& run)
{
    // The fixtures must be in place before the loads below. What the loads return is not looked
    // at; only the save and its bytes decide the result.
    Lay(run);
    IQuarvel* root = run.library.create();
    INetConfig* config = root->CreateNetConfig();
    IDiagnoseLib* diag = root->CreateDiagnoseLib();
    const std::string in = run.folders.in + "/";
    config->LoadDbc((in + "network.dbc").c_str());
    config->LoadLdf((in + "body.ldf").c_str());
    config->LoadArxml((in + "made_up_names.arxml").c_str());
    diag->LoadCandelaFile((in + "services.cdd").c_str(), true);
    diag->LoadOdxFile((in + "params.odx-d").c_str(), true);
    // Values its bits cannot hold, that the workspace keeps as set.
    for (size_t e = 0; e < diag->GetEcuCount(); ++e) {
        IECU* ecu = diag->GetEcu(e);
        for (size_t c = 0; c < ecu->GetFunctionalClassCount(); ++c) {
            IFunctionalClass* functionalClass = ecu->GetFunctionalClass(c);
            for (size_t v = 0; v < functionalClass->GetServiceCount(); ++v) {
                IUDSService* service = functionalClass->GetService(v);
                for (size_t r = 0; r < service->GetRequestCount(); ++r) {
                    IUDSFunction* request = service->GetRequest(r);
                    for (size_t p = 0; p < request->GetParamCount(); ++p) {
                        // Eight bits hold at most 255, and 356 is 256 + 100, so it needs a ninth.
                        // Only parameters of requests are set.
                        if (request->GetParam(p)->GetBitLength() == 8) {
                            request->GetParam(p)->SetValueStr("356");
                        }
                    }
                }
            }
        }
    }
    const bool saved = root->SaveWorkspace((in + "workspace.xzel").c_str());
    run.library.destroy(root);
    // Kept in memory because Lay removes the input folder before each sequence and writes the
    // workspace back from these bytes.
    run.workspace = ReadBytes(in + "workspace.xzel").bytes;
    if (!saved || run.workspace.empty()) {
        std::fprintf(stderr, "fuzz_sequence: the library does not save the fixtures' workspace\n");
        return false;
    }
    return true;
}

// Sets up the run's folders; 77 when a fixture is absent, 2 when the
// library does not work with them, else 0.
int Prepare(Run& run)
{
    // The fixtures are looked for before the scratch folder is made, so a run that ends with 77
    // leaves nothing on the disk.
    run.folders.source = QUARVEL_TESTS_DIR;
    for (const Fixture& fixture : Fixtures()) {
        if (!fs::exists(run.folders.source + "/" + fixture.from)) {
            std::fprintf(stderr, "fuzz_sequence: fixture %s/%s absent\n", run.folders.source.c_str(), fixture.from);
            return 77;
        }
    }
    // mkdtemp writes the chosen name over the six X characters in place, so the string must be
    // writable and end in them; afterwards it holds the real path.
    std::string pattern = (fs::temp_directory_path() / "fuzz_sequence.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "fuzz_sequence: no scratch folder\n");
        return 2;
    }
    run.folders.run = pattern;
    run.folders.in = pattern + "/in";
    run.folders.out = pattern + "/out";
    return MakeWorkspace(run) ? 0 : 2;
}

// Takes the error code so that a folder that cannot be removed does not throw and change the
// result of the run.
void Finish(const Run& run)
{
    std::error_code ec;
    fs::remove_all(run.folders.run, ec);
}

// Lets the session go on past findings that the options pass over, counting each. Count is reached
// only when Passes says yes. Without --go-on the callback stays unset and the first finding ends
// the sequence.
void GoOn(Run& run, Session& session)
{
    if (run.goOn) {
        session.goesOn = [&run](const Finding& finding) { return Passes(run, finding) && Count(run, finding); };
    }
}

// One input as one sequence on a new root; the input's bytes are written
// first, so that a sanitizer abort leaves it to replay.
std::optional<Finding> PlayOne(Run& run, const std::string& bytes, const std::string& name)
{
    std::ofstream(run.inputPath, std::ios::binary | std::ios::trunc) << bytes;
    if (!run.quiet) {
        std::printf("sequence %s (%zu steps)\n", name.c_str(), (bytes.size() + 2) / 3);
        std::fflush(stdout);
    }
    // Laid before the session is made, so no file changed or saved by the sequence before can be
    // seen by this one.
    Lay(run);
    Session session(run.library, run.folders, run.quiet);
    GoOn(run, session);
    std::optional<Finding> finding = session.Play(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // Added up before the return, because the session and its counters end with this function.
    for (size_t i = 0; i < 64; ++i) {
        run.operationsRun[i] += session.operationsRun[i];
    }
    return finding;
}

// A quiet run has not shown its steps, so the input is played a second time with printing on. What
// that play returns is dropped: the finding printed is the one passed in. The input itself was
// already written by PlayOne.
void Report(Run& run, const std::string& bytes, const Finding& finding)
{
    if (run.quiet) {
        // The steps again, printed this time.
        run.quiet = false;
        Lay(run);
        Session again(run.library, run.folders, false);
        again.Play(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        run.quiet = true;
    }
    std::printf("FINDING: %s\n  %s\n  the input is in %s\n", finding.invariant.c_str(), finding.detail.c_str(),
                run.inputPath.c_str());
    std::fflush(stdout);
}

void PrintReach(const Run& run)
{
    for (const auto& [text, count] : run.passed) {
        std::printf("passed over %zu times: %s\n", count, text.c_str());
    }
    const std::vector<Operation>& operations = Operations();
    size_t reached = 0;
    for (size_t i = 0; i < operations.size(); ++i) {
        reached += run.operationsRun[i] > 0 ? 1 : 0;
    }
    std::printf("operations reached: %zu of %zu\n", reached, operations.size());
    for (size_t i = 0; i < operations.size(); ++i) {
        std::printf("  %-36s %zu\n", operations[i].name, run.operationsRun[i]);
    }
    PrintNotes();
}

// splitmix64: the same numbers on every platform.
uint64_t Next(uint64_t& state)
{
    // The state moves on by a fixed step and the value returned is a mix of it, so the caller's
    // variable has to be kept from call to call.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The bytes follow from the seed and the number alone, so one sequence can be made again without
// playing those before it. The products wrap, as unsigned numbers may.
std::string RandomSequence(uint64_t seed, uint64_t number)
{
    uint64_t state = seed * 0x100000001B3ull + number;
    // Two to twelve steps: a remainder of 0 gives 2, or 6 bytes, and 10 gives 12, or 36 bytes.
    const size_t steps = 2 + Next(state) % 11;
    std::string bytes;
    for (size_t i = 0; i < 3 * steps; ++i) {
        bytes += static_cast<char>(Next(state) & 0xFF);
    }
    return bytes;
}

// Plays sequences 0 to count - 1 until one gives a finding that is not passed over. A limit of 0
// seconds means none, and the clock is read only between sequences, so the last one may run past
// the limit.
int Random(Run& run, uint64_t count, uint64_t seed, double seconds)
{
    const auto start = std::chrono::steady_clock::now();
    uint64_t n = 0;
    for (; n < count; ++n) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds > 0 && elapsed > seconds) {
            break;
        }
        const std::string bytes = RandomSequence(seed, n);
        // Written before the sequence runs, so that after a crash the file still tells which seed
        // and number were being played.
        std::ofstream(run.inputPath + ".info", std::ios::trunc)
            << "seed " << seed << " sequence " << n << " after " << elapsed << " s\n";
        if (auto finding = PlayOne(run, bytes, std::to_string(n))) {
            // Nothing is counted twice with --go-on: findings the session took do not come back
            // from PlayOne, and an exception from an operation, which it was never offered, is
            // counted here.
            if (Passes(run, *finding) && Count(run, *finding)) {
                continue;
            }
            Report(run, bytes, *finding);
            // Counted from one here, while the .info file and RandomSequence count from zero:
            // number 7 is told as sequence 8.
            std::printf("found by sequence %llu of seed %llu after %.1f s\n", static_cast<unsigned long long>(n + 1),
                        static_cast<unsigned long long>(seed), elapsed);
            PrintReach(run);
            return 1;
        }
    }
    std::printf("%llu random sequences of seed %llu, nothing found (%.1f s)\n", static_cast<unsigned long long>(n),
                static_cast<unsigned long long>(seed),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    PrintReach(run);
    return 0;
}

// Gathers the files, going down into folders, and plays them until the first finding. A path that
// is no folder is taken as a file, so a mistyped one ends in "cannot read" and 2.
int Replay(Run& run, const std::vector<std::string>& arguments)
{
    std::vector<fs::path> inputs;
    for (const std::string& argument : arguments) {
        std::error_code ec;
        if (fs::is_directory(argument, ec)) {
            for (const auto& entry : fs::recursive_directory_iterator(argument, ec)) {
                if (entry.is_regular_file()) {
                    inputs.push_back(entry.path());
                }
            }
        } else {
            inputs.emplace_back(argument);
        }
    }
    // Folders are listed in no fixed order; sorting makes the order of play, and so the first
    // finding, the same each time.
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) {
        const FileBytes bytes = ReadBytes(input.string());
        if (!bytes.exists) {
            std::fprintf(stderr, "fuzz_sequence: cannot read %s\n", input.c_str());
            return 2;
        }
        if (auto finding = PlayOne(run, bytes.bytes, input.filename().string())) {
            Report(run, bytes.bytes, *finding);
            return 1;
        }
    }
    std::printf("replayed %zu inputs, nothing found\n", inputs.size());
    PrintReach(run);
    // No input at all counts as bad usage, so an empty folder does not pass for a good replay.
    return inputs.empty() ? 2 : 0;
}

// How a sequence fails, told by a process of its own: the invariant, or the
// signal that ended it (a sanitizer's abort); empty when nothing is found.
std::string HowItFails(Run& run, const std::string& bytes)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return "";
    }
    // Text still in the buffer would be copied into the child by fork and come out twice.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        run.quiet = true;
        Lay(run);
        Session session(run.library, run.folders, true);
        GoOn(run, session);
        if (auto finding = session.Play(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
            // Only the invariant is sent. The detail names the step's number, which changes as
            // Minimise takes steps out, and the same failure would then look like another.
            const std::string& text = finding->invariant;
            if (write(pipeEnds[1], text.data(), text.size()) < 0) {
                _exit(3);
            }
            _exit(1);
        }
        // _exit runs no destructors, so the child ends without destroying its root and tells only
        // what happened up to the end of Play.
        _exit(0);
    }
    // The parent's copy of the write end must be closed, or the read below would never see the end
    // of the pipe and would wait for ever.
    close(pipeEnds[1]);
    std::string said;
    char buffer[256];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Tells each signal apart: an abort gives "signal 6" on Linux, a different text from an
    // invariant's name, so Minimise does not trade one failure for another.
    if (WIFSIGNALED(status)) {
        return "signal " + std::to_string(WTERMSIG(status));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 1) {
        return said;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : "exit " + std::to_string(WEXITSTATUS(status));
}

// Leaves out one step after another, and sets the bytes of those left to 0,
// while the sequence still fails the same way.
int Minimise(Run& run, const std::string& path)
{
    std::string bytes = ReadBytes(path).bytes;
    const std::string how = HowItFails(run, bytes);
    if (how.empty()) {
        std::printf("%s finds nothing\n", path.c_str());
        return 0;
    }
    std::printf("fails with: %s\n", how.c_str());
    // Fills up the last step with the zeros Play would read there, so the sequence stays the same:
    // 4 bytes become 6. The steps below rely on whole groups of three.
    bytes.resize((bytes.size() + 2) / 3 * 3, '\0');
    // Goes over the steps again until a whole pass removes none, since a step may become needless
    // only after another has gone.
    for (bool shorter = true; shorter;) {
        shorter = false;
        // Runs from the last step to the first, so removing one does not move those still to be
        // tried.
        for (size_t step = bytes.size() / 3; step-- > 0;) {
            std::string without = bytes;
            without.erase(3 * step, 3);
            if (!without.empty() && HowItFails(run, without) == how) {
                bytes = without;
                shorter = true;
            }
        }
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The first byte of each step names the operation and is kept; only the index and the
        // argument are set to 0.
        if (i % 3 != 0 && bytes[i] != 0) {
            std::string zero = bytes;
            zero[i] = 0;
            if (HowItFails(run, zero) == how) {
                bytes = zero;
            }
        }
    }
    std::ofstream(path + ".min", std::ios::binary | std::ios::trunc) << bytes;
    std::printf("shortest: %zu steps, in %s.min\n", bytes.size() / 3, path.c_str());
    run.quiet = false;
    // Plays the result in this process with its steps printed. A sequence that fails by a signal
    // ends the process here, so the .min file has to be written before.
    PlayOne(run, bytes, path + ".min");
    return 1;
}

// One Run for the process, made at the first call. libFuzzer's two entry points take no argument
// that could carry it from one to the other.
Run* TheRun()
{
    static Run run;
    return &run;
}

} // namespace

#ifdef QUARVEL_SEQUENCE_LIBFUZZER

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Run& run = *TheRun();
    const char* library = std::getenv("QUARVEL_SEQUENCE_LIBRARY");
    // Bind must come first, since Prepare makes the workspace with the bound library. Absent
    // fixtures end in 2 here too, not in 77.
    if (!Bind(library != nullptr ? library : QUARVEL_LIBRARY_PATH, run.library) || Prepare(run) != 0) {
        std::exit(2);
    }
    run.quiet = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Run& run = *TheRun();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (auto finding = PlayOne(run, bytes, "")) {
        Report(run, bytes, *finding);
        // libFuzzer sees a finding only as a crash, so the abort makes it keep the input; the
        // report has to be printed before it.
        std::abort();
    }
    return 0;
}

#else

int main(int argc, char** argv)
{
    Run& run = *TheRun();
    std::string library = QUARVEL_LIBRARY_PATH;
    std::vector<std::string> inputs;
    std::string minimise;
    uint64_t count = 0;
    uint64_t seed = 1;
    double seconds = 0;
    bool random = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // An option that needs a value but stands last matches none of the branches that take one
        // and falls through to the unknown option message.
        const bool hasValue = i + 1 < argc;
        if (argument == "--library" && hasValue) {
            library = argv[++i];
        } else if (argument == "--random" && hasValue) {
            random = true;
            count = std::strtoull(argv[++i], nullptr, 10);
        } else if (argument == "--seed" && hasValue) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (argument == "--seconds" && hasValue) {
            seconds = std::strtod(argv[++i], nullptr);
        } else if (argument == "--input" && hasValue) {
            run.inputPath = argv[++i];
        } else if (argument == "--minimise" && hasValue) {
            minimise = argv[++i];
        } else if (argument == "--skip" && hasValue) {
            run.skip.push_back(argv[++i]);
        } else if (argument == "--only" && hasValue) {
            run.only.push_back(argv[++i]);
        } else if (argument == "--go-on") {
            run.goOn = true;
        } else if (argument == "--quiet") {
            run.quiet = true;
        } else if (argument.rfind("--", 0) == 0) {
            std::fprintf(stderr, "fuzz_sequence: unknown option %s\n", argument.c_str());
            return 2;
        } else {
            inputs.push_back(argument);
        }
    }
    // Exactly one of the three ways to run must be chosen: --random together with a file adds up
    // to 2, no choice at all to 0, and both end in the usage text.
    if ((random ? 1 : 0) + (minimise.empty() ? 0 : 1) + (inputs.empty() ? 0 : 1) != 1) {
        std::fprintf(stderr, "usage: fuzz_sequence [--library PATH] [--quiet] [--input PATH] "
                             "(DIR_OR_FILE... | --random N --seed S [--seconds T] | --minimise FILE)\n");
        return 2;
    }
    if (!Bind(library, run.library)) {
        return 2;
    }
    // Passes on 77 for absent fixtures, so a caller can tell them from a library that does not
    // work.
    if (const int prepared = Prepare(run); prepared != 0) {
        return prepared;
    }
    std::printf("library %s; inputs are written to %s before they run\n", library.c_str(), run.inputPath.c_str());
    int result = 0;
    if (random) {
        result = Random(run, count, seed, seconds);
    } else if (!minimise.empty()) {
        result = Minimise(run, minimise);
    } else {
        result = Replay(run, inputs);
    }
    Finish(run);
    return result;
}

#endif
