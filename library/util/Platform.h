// The one place that talks to the operating system. Everything else in the
// tree reaches files by wide path, the tick counter, the console, the
// configuration folder and shared libraries through these functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

// 1 in builds with the address sanitizer, else 0.
#if defined(__SANITIZE_ADDRESS__)
#define QUARVEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUARVEL_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef QUARVEL_ADDRESS_SANITIZER
#define QUARVEL_ADDRESS_SANITIZER 0
#endif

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

// Opens path for reading in binary mode. Only a regular file opens (a
// symbolic link to one is followed): a folder, FIFO, device or socket is
// refused without being opened for reading, so a FIFO never waits for a
// writer. Null on failure; reason (when given) then says why, as the
// system's text for the error ("No such file or directory", "Permission
// denied", "Is a directory") or "not a regular file", and "empty path" for
// an empty path.
FILE* OpenFileForReading(const char* path, std::string* reason = nullptr);

// Why a reader could not take path as its file: the reason of
// OpenFileForReading, else "the file is empty" for a file without a byte,
// else "the file cannot be read". Asked after a read failed, for its log line.
std::string ReadFailureReason(const std::string& path);

// fopen by narrow path; null on failure. Read-only modes ("r", "rb") open
// as OpenFileForReading.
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

// ---- Huge pages behind the heap ------------------------------------------------

// While one lives, the C library's main heap (the heap of the program's first
// thread) keeps a reserve of about 31 MiB at its top that nothing has written
// yet, and Advise asks the system to back what the heap grew by since the
// last call with transparent huge pages, where the system offers them only on
// request: a builder of millions of small objects then takes a page fault per
// 2 MiB rather than per 4 KiB when it first writes them. The builder holds
// one while it builds and calls Advise every few thousand objects, which
// lays a new reserve once the heap had to grow: a 2 MiB range written before
// the request stays in small pages. The reserve is a block taken and freed,
// no setting of the allocator is changed (a setting such as the heap's top
// pad would turn off the C library's own adjustment of the size from which
// blocks are mapped apart for the rest of the process, and every large
// block would then be a fresh mapping). Without such pages on request (or
// under the address sanitizer, whose allocator has no such heap) nothing
// changes. For the program's own thread only; the request outlives the
// holder.
class HeapHugePages {
public:
    HeapHugePages();
    ~HeapHugePages();
    HeapHugePages(const HeapHugePages&) = delete;
    HeapHugePages& operator=(const HeapHugePages&) = delete;

    // Asks for huge pages behind the heap's growth since the last call.
    void Advise();
    // Counts one object about to be built: Advise before the first and then
    // every AdviseEvery objects.
    void Step()
    {
        if (steps_++ % AdviseEvery == 0) {
            Advise();
        }
    }
    static constexpr uint64_t AdviseEvery = 1024;

    // True when the system backs memory with huge pages on request only,
    // the case in which a holder changes anything.
    static bool OfferedOnRequest();

private:
    uint64_t steps_ = 0;
};

// ---- Freed memory --------------------------------------------------------------

// Gives the whole pages of memory that the program has freed back to the
// system, where the C library's heap would keep them for later blocks (a few
// small blocks made after a large model pin the freed pages below them).
// Nothing under the address sanitizer, whose allocator has no such heap.
void ReturnFreedMemory();

// ---- Large memory blocks -----------------------------------------------------

// A block of size bytes, zeroed and aligned to at least 4096 bytes, taken
// straight from the system for stores of many small objects; a block of
// 2 MiB or more is asked to use huge pages where the system offers them
// (fewer page faults when it is first written). Null on failure.
void* AllocateLargeBlock(std::size_t size);

// Gives back a block of AllocateLargeBlock with the size it was asked for.
void ReleaseLargeBlock(void* block, std::size_t size);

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
