#include "CommandLineConverter.h"

#include "KVO.h"
#include "NanoLogger.h"

#include "util/Platform.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

const char* const ConverterHelpText =
    "Help:\n \"-i\":input file path.\n\"-o\": output file path (only 1)\n\"?\" or \"-h\": Help";

namespace {

const std::string ErrorHeader = "Error(s): \n";
const std::string NoOutputPath = "No output path was given after \"-o\"\n";

bool IsHelp(const std::string& argument)
{
    return argument == "-h" || argument == "?";
}

// The same file by its text or, when both exist, by the file system.
bool IsSameFile(const std::string& first, const std::string& second)
{
    std::error_code error;
    return first == second || std::filesystem::equivalent(first, second, error);
}

// What one run found; processing stops at the first error.
struct ConverterRun {
    explicit ConverterRun(const std::vector<std::string>& given) : arguments(given) {}

    const std::vector<std::string>& arguments;
    std::vector<size_t> inputPositions;
    long outputPosition = -1;
    bool help = false;
    bool error = false;
    std::string errorText = ErrorHeader;

    void Fail(const std::string& text, bool withHeader)
    {
        errorText = withHeader ? errorText + text : text;
        error = true;
    }

    bool HasOutputPath() const
    {
        return outputPosition >= 0 && static_cast<size_t>(outputPosition) + 1 < arguments.size();
    }

    const std::string& OutputPath() const { return arguments[static_cast<size_t>(outputPosition) + 1]; }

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
            if (!isOption[i] && !help) {
                const bool afterOutput = outputPosition >= 0 && i == static_cast<size_t>(outputPosition) + 1;
                const bool afterInput = !inputPositions.empty() && inputPositions.back() + 1 == i;
                if (!afterOutput && !afterInput) {
                    Fail("Invalid command: " + argument + "\n", false);
                    return;
                }
            }
        }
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
        for (size_t position : inputPositions) {
            if (position + 1 < arguments.size() && IsSameFile(arguments[position + 1], OutputPath())) {
                Fail("The output file " + OutputPath() + " is one of the input files\n", true);
                return;
            }
        }
    }

    void LoadInputs(KVO& window)
    {
        const size_t count = inputPositions.size();
        for (size_t k = 0; k < count; ++k) {
            const size_t position = inputPositions[k];
            if (position + 1 >= arguments.size()) {
                Fail("No path was given after \"-i\"\n", false);
                return;
            }
            const std::string& path = arguments[position + 1];
            std::FILE* test = platform::OpenFile(path.c_str(), "rb");
            if (test == nullptr) {
                Fail("File " + path + " doesn't exists\n", true);
                return;
            }
            std::fclose(test);
            if (!window.LoadFile(path, k + 1, count, true, nullptr)) {
                Fail("Unknown error while loading a file\n", false);
                return;
            }
        }
    }

    void Save(KVO& window)
    {
        if (!HasOutputPath()) {
            Fail(NoOutputPath, true);
            return;
        }
        window.RebuildViews();
        if (window.ExportAll(OutputPath())) {
            NanoLogger::Instance().LogInfo("The file was saved correctly");
        } else {
            Fail("Unknown Error while saving .xzel file\n", false);
        }
    }
};

} // namespace

int RunCommandLineConverter(KVO& window, const std::vector<std::string>& arguments)
{
    ConverterRun run(arguments);
    run.ReadOptions();
    if (!run.error) {
        run.RefuseOutputAmongInputs();
    }
    if (!run.error) {
        run.LoadInputs(window);
    }
    if (!run.error) {
        run.Save(window);
    }

    NanoLogger& logger = NanoLogger::Instance();
    if (run.error) {
        logger.LogError(run.errorText);
        logger.LogNotice(ConverterHelpText);
    } else if (run.help) {
        logger.LogNotice(ConverterHelpText);
    }

    const bool helpOnly = !arguments.empty() && std::all_of(arguments.begin(), arguments.end(), IsHelp);
    return run.error && !helpOnly ? 1 : 0;
}
