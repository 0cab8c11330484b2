// The command-line converter: loads the files named after "-i" through the
// session's file road and saves everything as the one workspace file named
// after "-o"; "-h" or "?" print the help after the run. It builds no window,
// no view and no Qt application.
#pragma once

#include <string>
#include <vector>

class KvoSession;

// The help text printed after a run with "-h" or "?" and after every error.
extern const char* const ConverterHelpText;

// Runs the converter on the arguments that follow the program path, logging
// every step and error. Returns the exit status: 0 when every input loaded
// and the workspace was saved, or when only help was asked for; 1 otherwise.
int RunCommandLineConverter(KvoSession& session, const std::vector<std::string>& arguments);

// The program's converter mode as a whole: reads the configuration, starts
// the logger (time stamps, console, "KVO.log" in the working directory,
// emptied), binds the library and runs the converter. Returns the exit status.
int RunConverterProgram(const std::vector<std::string>& arguments);
