// The program's one logger: every line goes to the log file, the console and
// up to four callbacks (the main window installs the log-window sink), as a
// bit mask of outputs chooses. The library never logs through it; the program
// fetches the library's log texts and logs them itself.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

class NanoLogger {
public:
    // One bit per level; other values are written too, without a file tag.
    enum LogLevel : uint8_t {
        Notice = 2,
        Debug = 4,
        Info = 8,
        Warning = 16,
        Error = 32,
        Critical = 64,
    };

    // Output bits of a line.
    enum Output : uint8_t {
        ToFile = 1,
        ToConsole = 2,
        ToBell = 4,
        ToCallback1 = 16,
        ToCallback2 = 32,
        ToCallback3 = 64,
        ToCallback4 = 128,
    };

    // Red, green, blue.
    using Colour = std::array<uint8_t, 3>;

    // Receives (line, level, use the given colour instead of the level's, colour).
    using Callback = std::function<void(const char* text, LogLevel level, bool useColour, const Colour& colour)>;

    // The program's logger, created on first use and kept until process exit.
    static NanoLogger& Instance();

    // A separate logger with no outputs (the program uses Instance()).
    NanoLogger();
    ~NanoLogger();
    NanoLogger(const NanoLogger&) = delete;
    NanoLogger& operator=(const NanoLogger&) = delete;

    // Writes one line to the outputs (0: the default outputs) when the level
    // is in the level mask; useColour replaces the level's colour by colour.
    void Log(const std::string& message, LogLevel level, uint8_t outputs = 0, bool useColour = false,
             Colour colour = {0, 0, 0});

    // Log with the level Notice, Info, Warning or Error.
    void LogNotice(const std::string& message, uint8_t outputs = 0, bool useColour = false, Colour colour = {0, 0, 0});
    void LogInfo(const std::string& message, uint8_t outputs = 0, bool useColour = false, Colour colour = {0, 0, 0});
    void LogWarning(const std::string& message, uint8_t outputs = 0, bool useColour = false, Colour colour = {0, 0, 0});
    void LogError(const std::string& message, uint8_t outputs = 0, bool useColour = false, Colour colour = {0, 0, 0});

    // Sets or clears the console output bit.
    void SetConsoleOutput(bool on);

    // Starts every line with the local time "YYYY-MM-DD HH:MM:SS ".
    void SetTimestamps(bool on);

    // Closes an open log file and opens path (appending or emptying it); the
    // file output bit is set exactly when this succeeds. Returns that bit.
    bool OpenLogFile(const std::string& path, bool append);

    // Closes the log file and clears the file output bit.
    void CloseLogFile();

    // Stores the callback for the output bit 16, 32, 64 or 128 and sets that
    // bit (clears it for an empty callback); false for any other bit.
    bool SetCallback(Callback callback, uint8_t bit);

    // The default outputs of a line.
    uint8_t GetOutputs() const { return outputs_; }

    // The three-letter tag written before a file line ("" for other levels).
    static const char* LevelTag(LogLevel level);

    // What ConsoleAttribute gives when the line keeps the console's colour.
    static constexpr int NoConsoleAttribute = -1;

    // The console character attribute of a line (1 blue, 2 green, 4 red, 8
    // intensity): the level's own (Notice 9, Debug 10, Info 7, Warning 14,
    // Error 4, Critical 5, another value between them 15), or with useColour
    // 8 plus each channel of colour that reaches 100. NoConsoleAttribute for a
    // level outside 2 to 64.
    static int ConsoleAttribute(LogLevel level, bool useColour, const Colour& colour);

    // The colour in which the log window shows a line of this level.
    static Colour WindowColour(LogLevel level);

private:
    // The levels that are written: all of them, as the program never narrows it.
    static constexpr uint8_t LevelMask = 0xFF;

    uint8_t outputs_ = 0;
    bool timestamps_ = false;
    std::FILE* file_ = nullptr; // owned
    std::array<Callback, 4> callbacks_;
};
