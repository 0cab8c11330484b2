// The XML tokenizer's rules, one byte at a time. NanoXML's parser reproduces
// these rules with whole-run scans (NanoXmlParser.cpp); this class states
// them plainly and is what the parser is checked against.
#pragma once

#include <cstdint>
#include <string>

class XmlTokenizer {
public:
    // Character classes (the values of state and previousState).
    static constexpr uint32_t Text = 1;
    static constexpr uint32_t DoubleQuoted = 2;
    static constexpr uint32_t SingleQuoted = 6;
    static constexpr uint32_t Markup = 8;
    static constexpr uint32_t Whitespace = 9;

    XmlTokenizer() { token.reserve(1024); }
    ~XmlTokenizer();
    XmlTokenizer(const XmlTokenizer&) = delete;
    XmlTokenizer& operator=(const XmlTokenizer&) = delete;

    // Feeds one byte; true on a token boundary, out then holds the completed token.
    bool PutChar(char c, std::string& out);
    // The collected token, moved out; the tokenizer's token is left empty.
    std::string TakeToken();
    // Empties the token; state and previousState := Text, previous := 0 (inTag stays).
    void Reset();
    void EnterTag() { inTag = true; }
    void LeaveTag() { inTag = false; }

    std::string token;              // the token being collected
    bool inTag = true;              // inside a tag quote characters start quoted tokens
    uint32_t state = Text;          // class of the last character
    uint32_t previousState = Text;  // class before the last character
    uint8_t previous = 0;           // the last character seen
};
