// The entry of the window module (libKvoWindow.so): the program's window mode.
#pragma once

// The file name of the module, beside the program.
inline constexpr char KvoWindowModuleName[] = "libKvoWindow.so";
// The name of its entry, RunKvoWindow.
inline constexpr char KvoWindowEntryName[] = "RunKvoWindow";

// The window mode on the program's arguments: the Qt application, the
// configuration, the logger and its log file, the splash screen, the main
// window and the event loop, whose result it returns.
using RunKvoWindowFunction = int (*)(int argc, char** argv);

extern "C" int RunKvoWindow(int argc, char** argv);
