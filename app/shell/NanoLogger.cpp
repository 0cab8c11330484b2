/*
 * Every logging call ends in Log, which builds the line once and hands it in turn to the
 * callbacks, the console, the log file and the bell, as the output bits choose. The default bits
 * in outputs_ are shared state: SetConsoleOutput, OpenLogFile, CloseLogFile and SetCallback each
 * change their own bit and leave the others alone. There is no locking here, so callers on several
 * threads have to serialise their calls themselves.
 */
#include "NanoLogger.h"

#include "util/Platform.h"
#include "util/TextUtil.h"

NanoLogger& NanoLogger::Instance()
{
    // Initialised once even if several threads come here first; its destructor closes the log file
    // at exit.
    static NanoLogger logger;
    return logger;
}

NanoLogger::NanoLogger() = default;

NanoLogger::~NanoLogger()
{
    CloseLogFile();
}

void NanoLogger::Log(const std::string& message, LogLevel level, uint8_t outputs, bool useColour, Colour colour)
{
    // Zero stands for the defaults, so a caller cannot use it to ask for no output.
    if (outputs == 0) {
        outputs = outputs_;
    }
    // With the mask at 0xFF only level 0 is dropped.
    if ((level & LevelMask) == 0) {
        return;
    }
    const std::string line = timestamps_ ? GetTimeText() + " " + message : message;
    for (size_t slot = 0; slot < callbacks_.size(); ++slot) {
        // Slots 0 to 3 give the bits 16, 32, 64 and 128, the same pairing as in SetCallback.
        const uint8_t bit = static_cast<uint8_t>(ToCallback1 << slot);
        if ((outputs & bit) != 0 && callbacks_[slot]) {
            callbacks_[slot](line.c_str(), level, useColour, colour);
        }
    }
    if ((outputs & ToConsole) != 0) {
        const int attribute = ConsoleAttribute(level, useColour, colour);
        const char* colourCode = attribute != NoConsoleAttribute
                                     ? platform::ConsoleColourCode(static_cast<uint8_t>(attribute))
                                     : "";
        // The reset code is written only after a colour code, so an uncoloured line carries no
        // control sequences.
        const char* resetCode = *colourCode != '\0' ? platform::ConsoleResetCode() : "";
        std::fputs(colourCode, stdout);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputs(resetCode, stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if ((outputs & ToFile) != 0 && file_ != nullptr) {
        std::fputs(LevelTag(level), file_);
        std::fputc(' ', file_);
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fputc('\n', file_);
        // Flushing each line hands it to the system, so it is not lost in the buffer if the
        // process dies.
        std::fflush(file_);
    }
    if ((outputs & ToBell) != 0) {
        std::fputc('\a', stdout);
        std::fflush(stdout);
    }
}

void NanoLogger::LogNotice(const std::string& message, uint8_t outputs, bool useColour, Colour colour)
{
    Log(message, Notice, outputs, useColour, colour);
}

void NanoLogger::LogInfo(const std::string& message, uint8_t outputs, bool useColour, Colour colour)
{
    Log(message, Info, outputs, useColour, colour);
}

void NanoLogger::LogWarning(const std::string& message, uint8_t outputs, bool useColour, Colour colour)
{
    Log(message, Warning, outputs, useColour, colour);
}

void NanoLogger::LogError(const std::string& message, uint8_t outputs, bool useColour, Colour colour)
{
    Log(message, Error, outputs, useColour, colour);
}

void NanoLogger::SetConsoleOutput(bool on)
{
    outputs_ = on ? static_cast<uint8_t>(outputs_ | ToConsole) : static_cast<uint8_t>(outputs_ & ~ToConsole);
}

void NanoLogger::SetTimestamps(bool on)
{
    timestamps_ = on;
}

bool NanoLogger::OpenLogFile(const std::string& path, bool append)
{
    // The old file is closed first, which also clears its bit. If the new file cannot be opened,
    // the bit stays clear and the return value is false.
    CloseLogFile();
    file_ = platform::OpenFile(path.c_str(), append ? "ab" : "wb");
    if (file_ != nullptr) {
        outputs_ |= ToFile;
    }
    return (outputs_ & ToFile) != 0;
}

void NanoLogger::CloseLogFile()
{
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    outputs_ = static_cast<uint8_t>(outputs_ & ~ToFile);
}

bool NanoLogger::SetCallback(Callback callback, uint8_t bit)
{
    size_t slot = 0;
    // Exactly one callback bit is accepted; a combination such as 48 (16 + 32) falls to the
    // default and changes nothing.
    switch (bit) {
    case ToCallback1: slot = 0; break;
    case ToCallback2: slot = 1; break;
    case ToCallback3: slot = 2; break;
    case ToCallback4: slot = 3; break;
    default: return false;
    }
    // Tested before the move, because a moved-from std::function has an unspecified state.
    const bool set = static_cast<bool>(callback);
    callbacks_[slot] = std::move(callback);
    outputs_ = set ? static_cast<uint8_t>(outputs_ | bit) : static_cast<uint8_t>(outputs_ & ~bit);
    return true;
}

const char* NanoLogger::LevelTag(LogLevel level)
{
    switch (level) {
    case Notice: return "TRC";
    case Debug: return "DBG";
    case Info: return "INF";
    case Warning: return "WRN";
    case Error: return "ERR";
    case Critical: return "CRI";
    }
    return "";
}

int NanoLogger::ConsoleAttribute(LogLevel level, bool useColour, const Colour& colour)
{
    if (useColour) {
        // Example: {255, 99, 100} gives 8 + 4 + 0 + 1 = 13, as 99 misses the threshold and 100
        // reaches it. The level plays no part here.
        return 8 | (colour[0] >= 100 ? 4 : 0) | (colour[1] >= 100 ? 2 : 0) | (colour[2] >= 100 ? 1 : 0);
    }
    switch (level) {
    case Notice: return 9;
    case Debug: return 10;
    case Info: return 7;
    case Warning: return 14;
    case Error: return 4;
    case Critical: return 5;
    }
    // A value between the levels is bright white; one outside them leaves the colour alone.
    return level > Notice && level < Critical ? 15 : NoConsoleAttribute;
}

NanoLogger::Colour NanoLogger::WindowColour(LogLevel level)
{
    switch (level) {
    case Notice: return {0, 0, 255};
    case Debug: return {255, 0, 255};
    case Info: return {0, 0, 0};
    case Warning: return {128, 128, 0};
    case Error: return {255, 0, 0};
    case Critical: return {128, 0, 0};
    }
    // Values that are no named level are shown in black, like Info.
    return {0, 0, 0};
}
