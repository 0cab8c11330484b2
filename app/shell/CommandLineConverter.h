// The command-line converter: loads the files named after "-i" through the
// main window's file road and saves everything as the one workspace file
// named after "-o"; "-h" or "?" print the help after the run.
#pragma once

#include <string>
#include <vector>

class KVO;

// The help text printed after a run with "-h" or "?" and after every error.
extern const char* const ConverterHelpText;

// Runs the converter on the arguments that follow the program path, logging
// every step and error. Returns the exit status: 0 when every input loaded
// and the workspace was saved, or when only help was asked for; 1 otherwise.
int RunCommandLineConverter(KVO& window, const std::vector<std::string>& arguments);
