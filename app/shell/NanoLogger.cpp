#include "NanoLogger.h"

#include "util/Platform.h"
#include "util/TextUtil.h"

namespace {

// The console colour of a line: the level's colour, or the nearest one to an
// explicit red/green/blue (each channel counts from 100 upward).
platform::ConsoleColour ConsoleColourOf(NanoLogger::LogLevel level, bool useColour, const NanoLogger::Colour& colour)
{
    using platform::ConsoleColour;
    if (useColour) {
        const bool red = colour[0] >= 100;
        const bool green = colour[1] >= 100;
        const bool blue = colour[2] >= 100;
        if (red && green && blue) {
            return ConsoleColour::Default;
        }
        if (red && green) {
            return ConsoleColour::Yellow;
        }
        if (red && blue) {
            return ConsoleColour::Magenta;
        }
        if (red) {
            return ConsoleColour::Red;
        }
        if (green && !blue) {
            return ConsoleColour::Green;
        }
        if (green || blue) {
            return ConsoleColour::Cyan;
        }
        return ConsoleColour::Grey;
    }
    switch (level) {
    case NanoLogger::Notice: return ConsoleColour::Cyan;
    case NanoLogger::Debug: return ConsoleColour::Green;
    case NanoLogger::Info: return ConsoleColour::Default;
    case NanoLogger::Warning: return ConsoleColour::Yellow;
    case NanoLogger::Error: return ConsoleColour::Red;
    case NanoLogger::Critical: return ConsoleColour::Magenta;
    }
    return ConsoleColour::Default;
}

} // namespace

NanoLogger& NanoLogger::Instance()
{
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
    if (outputs == 0) {
        outputs = outputs_;
    }
    if ((level & LevelMask) == 0) {
        return;
    }
    const std::string line = timestamps_ ? GetTimeText() + " " + message : message;
    for (size_t slot = 0; slot < callbacks_.size(); ++slot) {
        const uint8_t bit = static_cast<uint8_t>(ToCallback1 << slot);
        if ((outputs & bit) != 0 && callbacks_[slot]) {
            callbacks_[slot](line.c_str(), level, useColour, colour);
        }
    }
    if ((outputs & ToConsole) != 0) {
        const char* colourCode = platform::ConsoleColourCode(ConsoleColourOf(level, useColour, colour));
        const char* resetCode = *colourCode != '\0' ? platform::ConsoleColourCode(platform::ConsoleColour::Default) : "";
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
    switch (bit) {
    case ToCallback1: slot = 0; break;
    case ToCallback2: slot = 1; break;
    case ToCallback3: slot = 2; break;
    case ToCallback4: slot = 3; break;
    default: return false;
    }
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
    return {0, 0, 0};
}
