// Entry of the desktop program: with arguments the command-line converter,
// which loads no Qt library and needs no display; without arguments the
// window, from the window module beside the program.
#include "CommandLineConverter.h"
#include "WindowMain.h"

#include "util/Platform.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc >= 2) {
        return RunConverterProgram(std::vector<std::string>(argv + 1, argv + argc));
    }

    // Kept loaded until the process ends.
    const std::string path = platform::GetExecutableFolder() + "/" + KvoWindowModuleName;
    std::string error;
    platform::LibraryHandle module = platform::LoadLibrary(path, &error);
    const auto run = module != nullptr
                         ? reinterpret_cast<RunKvoWindowFunction>(platform::LookUpSymbol(module, KvoWindowEntryName))
                         : nullptr;
    if (run == nullptr) {
        std::fprintf(stderr, "KVO: the window module %s cannot be loaded: %s\n", path.c_str(),
            error.empty() ? "it has no window entry" : error.c_str());
        return 1;
    }
    return run(argc, argv);
}
