#include "util/Platform.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <system_error>

#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::mutex& TickMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<uint32_t()>& TickSource()
{
    static std::function<uint32_t()> source;
    return source;
}

uint32_t SteadyMilliseconds()
{
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<uint32_t>(static_cast<uint64_t>(now));
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

} // namespace

uint32_t GetTickCount()
{
    std::function<uint32_t()> source;
    {
        std::lock_guard<std::mutex> lock(TickMutex());
        source = TickSource();
    }
    return source ? source() : SteadyMilliseconds();
}

double ThreadCpuSeconds()
{
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) {
        return 0;
    }
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void SetTickSource(std::function<uint32_t()> source)
{
    std::lock_guard<std::mutex> lock(TickMutex());
    TickSource() = std::move(source);
}

bool NarrowPath(const std::wstring& wide, std::string& narrow)
{
    narrow.clear();
    narrow.reserve(wide.size());
    for (wchar_t unit : wide) {
        const auto value = static_cast<uint32_t>(unit);
        if (value <= 0x7F || (value >= 0xFF80 && value <= 0xFFFF)) {
            narrow.push_back(static_cast<char>(value & 0xFF));
        } else {
            narrow.clear();
            return false;
        }
    }
    return true;
}

namespace {

constexpr const char* kNotRegular = "not a regular file";

// The error number of a path that is not a regular file.
int NotRegularError(mode_t mode)
{
    return S_ISDIR(mode) ? EISDIR : EINVAL;
}

FILE* RefuseRead(int errorNumber, const char* text, std::string* reason)
{
    if (reason != nullptr) {
        *reason = text != nullptr ? std::string(text) : std::generic_category().message(errorNumber);
    }
    errno = errorNumber;
    return nullptr;
}

bool ReadsOnly(const char* mode)
{
    return mode[0] == 'r' && std::strchr(mode, '+') == nullptr;
}

} // namespace

FILE* OpenFileForReading(const char* path, std::string* reason)
{
    if (path == nullptr || *path == '\0') {
        return RefuseRead(ENOENT, "empty path", reason);
    }
    // Looked at before it is opened: opening a device can have effects of its own.
    struct stat status {};
    if (::stat(path, &status) != 0) {
        return RefuseRead(errno, nullptr, reason);
    }
    if (!S_ISREG(status.st_mode)) {
        const int error = NotRegularError(status.st_mode);
        return RefuseRead(error, error == EISDIR ? nullptr : kNotRegular, reason);
    }
    // Without waiting, and checked again, should the path have changed since.
    const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return RefuseRead(errno, nullptr, reason);
    }
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        ::close(descriptor);
        return RefuseRead(error, error == EISDIR ? nullptr : kNotRegular, reason);
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags != -1) {
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    }
    FILE* file = ::fdopen(descriptor, "rb");
    if (file == nullptr) {
        const int error = errno;
        ::close(descriptor);
        return RefuseRead(error, nullptr, reason);
    }
    return file;
}

std::string ReadFailureReason(const std::string& path)
{
    std::string reason;
    FILE* file = OpenFileForReading(path.c_str(), &reason);
    if (file == nullptr) {
        return reason;
    }
    const bool empty = std::fgetc(file) == EOF && std::ferror(file) == 0;
    std::fclose(file);
    return empty ? "the file is empty" : "the file cannot be read";
}

FILE* OpenFile(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr || *path == '\0') {
        return nullptr;
    }
    if (ReadsOnly(mode)) {
        return OpenFileForReading(path);
    }
    return std::fopen(path, mode);
}

FILE* OpenFile(const wchar_t* path, const char* mode)
{
    if (path == nullptr) {
        return nullptr;
    }
    std::string narrow;
    if (!NarrowPath(path, narrow)) {
        return nullptr;
    }
    return OpenFile(narrow.c_str(), mode);
}

void ShowConsole() {}

void HideConsole() {}

bool StdoutIsTerminal()
{
    return isatty(STDOUT_FILENO) == 1;
}

const char* AnsiColourCode(uint8_t attribute)
{
    // Indexed by the attribute; ANSI numbers red 1, green 2, blue 4, the
    // console attribute blue 1, green 2, red 4.
    static constexpr const char* Codes[16] = {
        "\033[30m", "\033[34m", "\033[32m", "\033[36m", "\033[31m", "\033[35m", "\033[33m", "\033[37m",
        "\033[90m", "\033[94m", "\033[92m", "\033[96m", "\033[91m", "\033[95m", "\033[93m", "\033[97m",
    };
    return Codes[attribute & 0x0F];
}

const char* ConsoleColourCode(uint8_t attribute)
{
    return StdoutIsTerminal() ? AnsiColourCode(attribute) : "";
}

const char* ConsoleResetCode()
{
    return StdoutIsTerminal() ? "\033[0m" : "";
}

std::string GetApplicationDataFolder()
{
    std::string folder = Environment("APPDATA");
    if (folder.empty()) {
        folder = Environment("XDG_CONFIG_HOME");
    }
    if (folder.empty()) {
        folder = GetHomeFolder() + "/.config";
    }
    return WithoutTrailingSlash(folder);
}

std::string GetHomeFolder()
{
    std::string home = Environment("HOME");
    if (home.empty()) {
        if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
            home = entry->pw_dir;
        }
    }
    return home.empty() ? std::string("/") : WithoutTrailingSlash(home);
}

std::string GetExecutableFolder()
{
    std::string buffer(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) {
        return std::string();
    }
    buffer.resize(static_cast<size_t>(length));
    const size_t slash = buffer.rfind('/');
    if (slash == std::string::npos) {
        return std::string();
    }
    return slash == 0 ? std::string("/") : buffer.substr(0, slash);
}

bool IsLibraryLoaded(const std::string& fullPath)
{
    void* handle = dlopen(fullPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) {
        return false;
    }
    dlclose(handle); // NOLOAD still counts a reference
    return true;
}

LibraryHandle LoadLibrary(const std::string& fullPath, std::string* error)
{
    if (fullPath.empty() || fullPath.front() != '/') {
        if (error != nullptr) {
            *error = "not a full path: " + fullPath;
        }
        return nullptr;
    }
    void* handle = dlopen(fullPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr && error != nullptr) {
        const char* reason = dlerror();
        *error = reason != nullptr ? reason : "unknown loader error";
    }
    return handle;
}

void* LookUpSymbol(LibraryHandle library, const char* name)
{
    if (library == nullptr || name == nullptr) {
        return nullptr;
    }
    return dlsym(library, name);
}

bool UnloadLibrary(LibraryHandle library)
{
    return library != nullptr && dlclose(library) == 0;
}

// ---- Huge pages behind the heap ---------------------------------------------------

namespace {

struct HeapAdvice {
    std::mutex lock;
    std::uintptr_t advisedEnd = 0; // the heap's end at the last request; 0 before the first
};

HeapAdvice& HeapAdviceState()
{
    static HeapAdvice state;
    return state;
}

// The heap's end; 0 when it cannot be told.
std::uintptr_t HeapEnd()
{
    void* end = ::sbrk(0);
    return end == reinterpret_cast<void*>(-1) ? 0 : reinterpret_cast<std::uintptr_t>(end);
}

// Asks for huge pages from the last request's end up to the heap's end now.
void AdviseUpTo(HeapAdvice& state, std::uintptr_t end)
{
    if (end == 0) {
        return;
    }
    if (state.advisedEnd != 0 && end > state.advisedEnd) {
        const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        const std::uintptr_t start = state.advisedEnd & ~(pageSize - 1);
#ifdef MADV_HUGEPAGE
        // Only advice: without huge pages the heap works as before.
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#endif
    }
    state.advisedEnd = end;
}

// A block this large comes from the heap once the C library has raised its
// mapping threshold by itself (after the first such block is freed), and its
// top keeps it when it is freed (below the trim threshold raised with it).
constexpr std::size_t kHeapReserve = (std::size_t(32) << 20) - (std::size_t(1) << 20);

// Grows the heap by a reserve that nothing has written yet, asks for huge
// pages behind it and gives it back to the heap's top, from which the next
// small objects are taken: their pages then come as huge pages when they are
// first written. Only blocks are taken and freed, no setting is changed: the
// first block, mapped apart, raises the threshold as any freed block of its
// size does, and the second comes from the heap.
void ReserveAndAdvise(HeapAdvice& state)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        void* block = std::malloc(kHeapReserve);
        if (block == nullptr) {
            return;
        }
        AdviseUpTo(state, HeapEnd());
        std::free(block);
    }
}

} // namespace

bool HeapHugePages::OfferedOnRequest()
{
#if QUARVEL_ADDRESS_SANITIZER
    return false;
#else
    static const bool offered = [] {
        // A heap tunable named by the user says what the C library does.
        const char* tunables = std::getenv("GLIBC_TUNABLES");
        if (tunables != nullptr && std::strstr(tunables, "glibc.malloc.hugetlb") != nullptr) {
            return false;
        }
        // "always" needs no request, "never" grants none: only "madvise" gains.
        char mode[128] = {};
        const int descriptor = ::open("/sys/kernel/mm/transparent_hugepage/enabled", O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            return false;
        }
        const ssize_t length = ::read(descriptor, mode, sizeof mode - 1);
        ::close(descriptor);
        return length > 0 && std::strstr(mode, "[madvise]") != nullptr;
    }();
    return offered;
#endif
}

HeapHugePages::HeapHugePages()
{
    if (!OfferedOnRequest()) {
        return;
    }
    HeapAdvice& state = HeapAdviceState();
    std::lock_guard<std::mutex> guard(state.lock);
    // What the heap held before was mostly written already; its growth counts.
    AdviseUpTo(state, HeapEnd());
    ReserveAndAdvise(state);
}

HeapHugePages::~HeapHugePages()
{
    if (!OfferedOnRequest()) {
        return;
    }
    HeapAdvice& state = HeapAdviceState();
    std::lock_guard<std::mutex> guard(state.lock);
    AdviseUpTo(state, HeapEnd());
}

void HeapHugePages::Advise()
{
    if (!OfferedOnRequest()) {
        return;
    }
    HeapAdvice& state = HeapAdviceState();
    std::lock_guard<std::mutex> guard(state.lock);
    const std::uintptr_t advised = state.advisedEnd;
    AdviseUpTo(state, HeapEnd());
    // The heap grew: the reserve is used up.
    if (state.advisedEnd > advised) {
        ReserveAndAdvise(state);
    }
}

// ---- Freed memory ------------------------------------------------------------------

void ReturnFreedMemory()
{
#if !QUARVEL_ADDRESS_SANITIZER
    ::malloc_trim(0);
#endif
}

// ---- Large memory blocks -----------------------------------------------------------

#if QUARVEL_ADDRESS_SANITIZER

// From the heap, so that the sanitizer's leak checker sees the pointers held inside.
void* AllocateLargeBlock(std::size_t size)
{
    constexpr std::size_t kPage = 4096;
    if (size == 0 || size > SIZE_MAX - kPage) {
        return nullptr;
    }
    const std::size_t rounded = (size + kPage - 1) & ~(kPage - 1);
    void* block = std::aligned_alloc(kPage, rounded);
    if (block != nullptr) {
        std::memset(block, 0, rounded);
    }
    return block;
}

void ReleaseLargeBlock(void* block, std::size_t)
{
    std::free(block);
}

#else

namespace {

constexpr std::size_t kHugePageSize = std::size_t(2) << 20;

} // namespace

void* AllocateLargeBlock(std::size_t size)
{
    if (size == 0) {
        return nullptr;
    }
    if (size < kHugePageSize) {
        void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return block == MAP_FAILED ? nullptr : block;
    }
    // Huge pages need a 2 MiB boundary: map a little more and give back
    // the parts before and behind the aligned block.
    if (size > SIZE_MAX - kHugePageSize) {
        return nullptr;
    }
    const std::size_t mapped = size + kHugePageSize;
    void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) {
        return nullptr;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePageSize - 1) & ~(static_cast<std::uintptr_t>(kHugePageSize) - 1);
    const std::size_t head = aligned - start;
    const std::size_t tail = mapped - head - size;
    if (head > 0) {
        munmap(raw, head);
    }
    if (tail > 0) {
        munmap(reinterpret_cast<void*>(aligned + size), tail);
    }
    void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    // Only advice: without huge pages the block works as any other.
    madvise(block, size, MADV_HUGEPAGE);
#endif
    return block;
}

void ReleaseLargeBlock(void* block, std::size_t size)
{
    if (block != nullptr && size > 0) {
        munmap(block, size);
    }
}

#endif

} // namespace platform
