// Lines of a DBC file, read in large chunks. Each line comes trimmed of ASCII
// white space at both ends; a line ends at LF (a CR before it goes with the
// trimming), and the last line may lack its LF. Zero bytes are ordinary data.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class DbcLineSource {
public:
    DbcLineSource() = default;
    DbcLineSource(const DbcLineSource&) = delete;
    DbcLineSource& operator=(const DbcLineSource&) = delete;
    ~DbcLineSource();

    // Opens the file by wide path for reading; false when it cannot be opened.
    bool Open(const wchar_t* path);
    // Reads from memory instead of a file (fuzzing and tests); the text is copied.
    void OpenText(std::string_view text);
    void Close();

    // The next line, trimmed; false at the end of the file. The view stays
    // valid until the next call. A pushed-back line comes first, uncounted.
    bool ReadLine(std::string_view& line);
    // True when the line last read began with a blank or a tab before trimming.
    bool WasIndented() const { return indented_; }
    // Lines taken from the file so far (the number of the line just read).
    uint64_t GetLineNumber() const { return lineNumber_; }
    // The next line as it stands in the file, without its line end (LF, or
    // CR LF); false at the end of the file.
    bool ReadRawLine(std::string_view& line);
    // Makes the next read return this text (without counting it as a line).
    void PushBack(std::string_view line);
    // Gives back the line just read: the next read returns it again, counted again.
    void Unread(std::string_view line);

private:
    bool Fill();
    bool NextLine(std::string_view& raw);

    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    size_t begin_ = 0; // first byte not yet returned
    size_t end_ = 0;   // end of the bytes read
    bool endOfFile_ = false;
    bool indented_ = false;
    uint64_t lineNumber_ = 0;
    std::string pushedBack_;
    std::string pushedBackLine_; // storage of the pushed-back line while it is returned
    bool hasPushedBack_ = false;
    bool pushedBackCounts_ = false;
    bool lastLineCounted_ = false;
};
