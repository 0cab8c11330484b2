/*
 * Turns a list of command-line arguments into one load-and-save run on a KvoSession. A
 * ConverterRun carries the state: ReadOptions records the positions of the options,
 * RefuseOutputAmongInputs compares the paths, LoadInputs fills the session and Save writes it out.
 * The steps must run in this order, and each is skipped once an earlier one has called Fail.
 * RunCommandLineConverter drives them and turns the outcome into log lines and an exit status,
 * while RunConverterProgram first sets up the configuration, logger and session it needs.
 */
#include "CommandLineConverter.h"

#include "ConfigurationFile.h"
#include "KvoSession.h"
#include "NanoLogger.h"
#include "views/DiagNameUniqueness.h"

#include "quarvel/IDiagnoseLib.h"

#include "util/Platform.h"
#include "util/Stopwatch.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

const char* const ConverterHelpText =
    "Help:\n \"-i\":input file path.\n\"-o\": output file path (only 1)\n\"?\" or \"-h\": Help";

namespace {

const std::string ErrorHeader = "Error(s): \n";
// Used in two cases: ReadOptions finds "-o" as the last argument, or Save finds that there was no
// "-o" at all.
const std::string NoOutputPath = "No output path was given after \"-o\"\n";

bool IsHelp(const std::string& argument)
{
    return argument == "-h" || argument == "?";
}

// The same file by its text or, when both exist, by the file system.
bool IsSameFile(const std::string& first, const std::string& second)
{
    std::error_code error;
    // With an error_code, equivalent() reports trouble as false instead of throwing, so an output
    // file that does not exist yet counts as a different file.
    return first == second || std::filesystem::equivalent(first, second, error);
}

// What the window's rebuild of the views does to the library before a save,
// with the same log lines, though no view exists: the diagnostic parameters
// are sorted, the names made unique among their siblings and the services
// grouped and ordered as the configuration says.
void PrepareForViews(KvoSession& session)
{
    NanoLogger& logger = NanoLogger::Instance();
    IDiagnoseLib* library = session.GetDiagnoseLib();
    if (library == nullptr) {
        // Only logged, not passed on as a failure: Save goes on to ExportAll, whose result decides
        // the outcome.
        logger.LogError("ERROR: DiagnoseLib.dll is required!");
        return;
    }
    // These defaults hold when the session has no configuration: no grouping by SID, and byte
    // order 0, which becomes code 1 below.
    bool groupBySid = false;
    int32_t byteOrder = 0;
    if (ConfigurationFile* configuration = session.GetConfiguration()) {
        groupBySid = configuration->GetSettingFlag("Display", "ServiceSortingSID", false);
        configuration->GetByteOrderSetting(byteOrder);
    }
    library->SortParams();
    DiagNameUniqueness::MakeModelNamesUnique(library);
    // Started after the sorting and renaming, so the logged time covers only the grouping and
    // ordering.
    Stopwatch stopwatch;
    // The library's codes: 1 high-low (Motorola), 2 low-high (Intel).
    library->SetGroupingAndByteOrder(groupBySid, byteOrder != 0 ? 2 : 1);
    stopwatch.Stop();
    logger.LogInfo("UDS View build time: " + stopwatch.GetElapsedText());
    // The network view has no library side: nothing is built.
    if (session.GetNetConfig() != nullptr) {
        logger.LogInfo("NetConfig View build time: 0ms");
    }
}

// What one run found; processing stops at the first error.
struct ConverterRun {
    explicit ConverterRun(const std::vector<std::string>& given) : arguments(given) {}

    // A reference, not a copy: the caller's vector must outlive the run. The positions below are
    // indexes into it.
    const std::vector<std::string>& arguments;
    std::vector<size_t> inputPositions;
    // Index of "-o" itself, with -1 for none; the path is the argument after it.
    long outputPosition = -1;
    bool help = false;
    bool error = false;
    std::string errorText = ErrorHeader;

    // Replaces the text rather than adding to it, so callers return right after failing to keep
    // the first error.
    void Fail(const std::string& text, bool withHeader)
    {
        errorText = withHeader ? errorText + text : text;
        error = true;
    }

    // Once ReadOptions has passed without error, false means that no "-o" was given, since a
    // trailing one is refused there.
    bool HasOutputPath() const
    {
        return outputPosition >= 0 && static_cast<size_t>(outputPosition) + 1 < arguments.size();
    }

    // Call only when HasOutputPath() is true; otherwise the index is wrong or past the end.
    const std::string& OutputPath() const { return arguments[static_cast<size_t>(outputPosition) + 1]; }

    // Accepts an argument if it is an option, help, or directly follows an "-i" or the "-o". For
    // "-i a -o b" the inputs are {0} and the output position is 2, so "a" at 1 and "b" at 3 pass.
    // In "-i a b" the "b" at 2 follows neither and is refused.
    void ReadOptions()
    {
        std::vector<bool> isOption(arguments.size(), false);
        for (size_t i = 0; i < arguments.size(); ++i) {
            const std::string& argument = arguments[i];
            if (argument == "-i") {
                inputPositions.push_back(i);
                isOption[i] = true;
            } else if (argument == "-o") {
                if (i + 1 >= arguments.size()) {
                    Fail(NoOutputPath, true);
                    return;
                }
                if (outputPosition >= 0) {
                    Fail("Please set only one output path\n", true);
                    return;
                }
                outputPosition = static_cast<long>(i);
                isOption[i] = true;
            } else if (IsHelp(argument)) {
                help = true;
            }
            // Once help has been seen it stays set, so stray arguments after "-h" are no longer
            // refused, while a stray one before it still is.
            if (!isOption[i] && !help) {
                const bool afterOutput = outputPosition >= 0 && i == static_cast<size_t>(outputPosition) + 1;
                const bool afterInput = !inputPositions.empty() && inputPositions.back() + 1 == i;
                if (!afterOutput && !afterInput) {
                    Fail("Invalid command: " + argument + "\n", false);
                    return;
                }
            }
        }
        // Applies to help as well: "-h" alone ends here with an error, which
        // RunCommandLineConverter leaves out of the exit status.
        if (inputPositions.empty()) {
            Fail("No entry/input was given\n", false);
        }
    }

    // The workspace must not replace a file it is made from.
    void RefuseOutputAmongInputs()
    {
        if (!HasOutputPath()) {
            return;
        }
        // Runs before anything is loaded. An "-i" without a path is passed over here and reported
        // by LoadInputs.
        for (size_t position : inputPositions) {
            if (position + 1 < arguments.size() && IsSameFile(arguments[position + 1], OutputPath())) {
                Fail("The output file " + OutputPath() + " is one of the input files\n", true);
                return;
            }
        }
    }

    void LoadInputs(KvoSession& session)
    {
        const size_t count = inputPositions.size();
        for (size_t k = 0; k < count; ++k) {
            const size_t position = inputPositions[k];
            if (position + 1 >= arguments.size()) {
                Fail("No path was given after \"-i\"\n", false);
                return;
            }
            const std::string& path = arguments[position + 1];
            std::string reason;
            // Opened only as a probe, to get a precise reason for the log, and closed again before
            // the session loads the path itself. The errno test must stay directly after this
            // call, before anything else can overwrite it.
            std::FILE* test = platform::OpenFileForReading(path.c_str(), &reason);
            if (test == nullptr) {
                // A folder, a FIFO or a device exists: the reason says what it is.
                const bool missing = errno == ENOENT;
                Fail(missing ? "File " + path + " doesn't exists\n" : "File " + path + " cannot be read: " + reason + "\n",
                    true);
                return;
            }
            std::fclose(test);
            // The session gets a position counted from 1 and the total, so two inputs are loaded
            // as 1 of 2 and 2 of 2. A failure stops the loop; inputs loaded before it stay in the
            // session but are not saved.
            if (!session.LoadFile(path, k + 1, count, true, nullptr).loaded) {
                Fail("Unknown error while loading a file\n", false);
                return;
            }
        }
    }

    void Save(KvoSession& session)
    {
        // A missing "-o" is noticed only here, after the inputs have been loaded.
        if (!HasOutputPath()) {
            Fail(NoOutputPath, true);
            return;
        }
        // Must precede ExportAll, so that the saved workspace has the sorted parameters, unique
        // names and configured grouping.
        PrepareForViews(session);
        if (session.ExportAll(OutputPath())) {
            NanoLogger::Instance().LogInfo("The file was saved correctly");
        } else {
            Fail("Unknown Error while saving .xzel file\n", false);
        }
    }
};

} // namespace

int RunCommandLineConverter(KvoSession& session, const std::vector<std::string>& arguments)
{
    ConverterRun run(arguments);
    run.ReadOptions();
    if (!run.error) {
        run.RefuseOutputAmongInputs();
    }
    if (!run.error) {
        run.LoadInputs(session);
    }
    if (!run.error) {
        run.Save(session);
    }

    NanoLogger& logger = NanoLogger::Instance();
    // An error prints the help as well, so the second branch serves only a run that succeeded and
    // also had "-h" or "?".
    if (run.error) {
        logger.LogError(run.errorText);
        logger.LogNotice(ConverterHelpText);
    } else if (run.help) {
        logger.LogNotice(ConverterHelpText);
    }

    // all_of is true for an empty list, hence the extra test: no arguments at all gives status 1,
    // while "-h" alone gives 0 despite its logged error. "-h -i a" without an output is not help
    // only and gives 1.
    const bool helpOnly = !arguments.empty() && std::all_of(arguments.begin(), arguments.end(), IsHelp);
    return run.error && !helpOnly ? 1 : 0;
}

int RunConverterProgram(const std::vector<std::string>& arguments)
{
    // Declared before the session, which receives the bare pointer, so that it is destroyed after
    // it.
    const auto configuration = std::make_unique<ConfigurationFile>();

    NanoLogger& logger = NanoLogger::Instance();
    // The logger is set up before BindAndReport, so that what is logged while binding already
    // reaches the console and the log file.
    logger.SetTimestamps(true);
    logger.SetConsoleOutput(true);
    logger.OpenLogFile("KVO.log", false);

    KvoSession session(configuration.get());
    session.BindAndReport();
    platform::ShowConsole();
    return RunCommandLineConverter(session, arguments);
}
