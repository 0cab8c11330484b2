// The one place that talks to the operating system. Everything else in the
// tree reaches files by wide path, the tick counter, the console, the
// configuration folder and shared libraries through these functions.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace platform {

// ---- Millisecond ticks -----------------------------------------------------

// Monotonic milliseconds since an arbitrary start, wrapping at 2^32.
uint32_t GetTickCount();

// Replaces the tick source (tests); an empty function restores the clock.
void SetTickSource(std::function<uint32_t()> source);

// Processor seconds the calling thread has used so far; 0 when unknown.
double ThreadCpuSeconds();

// ---- Files by path -----------------------------------------------------------

// Narrows a wide path unit by unit to its bytes. Units that stand for a byte
// (0x00-0x7F, and 0xFF80-0xFFFF for the bytes 0x80-0xFF) convert; any other
// unit makes the path unrepresentable and the result false.
bool NarrowPath(const std::wstring& wide, std::string& narrow);

// fopen by narrow path; null on failure.
FILE* OpenFile(const char* path, const char* mode);

// fopen by wide path; null on failure or when the path does not narrow.
FILE* OpenFile(const wchar_t* path, const char* mode);

// ---- Console -----------------------------------------------------------------

// Console windows do not exist here; kept so callers read as on any platform.
void ShowConsole();
void HideConsole();

// True when standard output is a terminal (colour escapes are only sent then).
bool StdoutIsTerminal();

// The ANSI escape sequence of a console character attribute (its low four
// bits: 1 blue, 2 green, 4 red, 8 intensity): the colours 30-37, and with the
// intensity bit the bright colours 90-97. Sent to a terminal or not.
const char* AnsiColourCode(uint8_t attribute);

// AnsiColourCode of the attribute, or "" when standard output is not a terminal.
const char* ConsoleColourCode(uint8_t attribute);

// The sequence back to the terminal's own colours, or "" when standard output
// is not a terminal.
const char* ConsoleResetCode();

// ---- Folders -----------------------------------------------------------------

// The folder of per-user application data: $APPDATA when set, else
// $XDG_CONFIG_HOME, else $HOME/.config. Never ends with a separator.
std::string GetApplicationDataFolder();

// The user's home folder ($HOME, else the password database, else "/").
std::string GetHomeFolder();

// The folder that holds the running executable, without a final separator;
// empty when it cannot be told.
std::string GetExecutableFolder();

// ---- Shared libraries ----------------------------------------------------------

using LibraryHandle = void*;

// True when the library at this full path is already loaded in the process.
bool IsLibraryLoaded(const std::string& fullPath);

// Loads the library at this full path (never searched by bare name); null on
// failure, with the loader's reason in error when given.
LibraryHandle LoadLibrary(const std::string& fullPath, std::string* error = nullptr);

// Address of an exported symbol, or null.
void* LookUpSymbol(LibraryHandle library, const char* name);

// Unloads a library loaded by LoadLibrary; false for null or on failure.
bool UnloadLibrary(LibraryHandle library);

} // namespace platform
