// A slow model of NanoXML's parser: one byte at a time through the
// library's XmlTokenizer and one recursive call per element level, written
// for clarity.
// Tests and the fuzz target parse the same input with it and with
// NanoXML::Parse and require equal trees. It includes the parser's sound
// behaviour where it differs from a byte-for-byte reading of the original
// rules: quotes are text inside comments, declarations and processing
// instructions; a bare ">" in content is kept (except the one that closes a
// broken end tag); a CDATA section ends at its own "]]>"; a zero byte ends
// the data of every level; nesting stops at NanoXML::MaxDepth; the writer's
// references "&#xHH;" for bytes 0x80-0xFF are read back into their bytes in
// each piece of text and in attribute values; outside keep-text mode the
// text after a child is a text child in that position.
#pragma once

#include "xml/NanoXML.h"
#include "xml/XmlTokenizer.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace reference {

inline bool IsTrimBlank(unsigned char c)
{
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

inline std::string Trim(const std::string& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsTrimBlank(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && IsTrimBlank(static_cast<unsigned char>(text[last - 1])))
        --last;
    return text.substr(first, last - first);
}

// "&#xHH;" with two upper-case hex digits 80-FF becomes that byte.
inline std::string DecodeByteReferences(const std::string& text)
{
    auto digit = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 3, "&#x") == 0 && i + 6 <= text.size() && text[i + 5] == ';' &&
            digit(text[i + 3]) >= 8 && digit(text[i + 4]) >= 0) {
            out.push_back(static_cast<char>(digit(text[i + 3]) * 16 + digit(text[i + 4])));
            i += 6;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

inline std::string StripQuotes(const std::string& text)
{
    if (text.size() >= 2 && ((text.front() == '"' && text.back() == '"') ||
                             (text.front() == '\'' && text.back() == '\'')))
        return text.substr(1, text.size() - 2);
    return text;
}

struct Run {
    const char* data;
    std::size_t length;  // the data ends here or at its first zero byte
    bool keep;
    uint16_t sourceIndex;
    bool stopped = false;  // end of data or depth limit: every level ends
    bool depthExceeded = false;
    std::size_t brokenEndTag = std::string::npos;  // where the first level ended in state 201 or 255
};

struct LevelEnd {
    std::size_t position;
    uint32_t state;
};

// Once an element has a child (outside keep-text mode), its text collects
// only the text after the last child, and each such segment becomes a text
// child in its position; lead keeps the text before the first child, which
// becomes the element's text again when its level ends.
struct Tail {
    bool active = false;
    std::string lead;
};

inline void MoveTextToChildIfKept(Run& run, NanoXML* element, const Tail& tail)
{
    element->text = Trim(element->text.str());
    if (tail.active) {
        if (!element->text.empty()) {
            NanoXML* child = element->AddChild(new NanoXML());
            child->text = element->text;
            element->text.clear();
        }
        return;
    }
    if (run.keep && !element->text.empty()) {
        NanoXML* child = element->AddChild(new NanoXML());
        child->text = element->text;
        element->ClearFlags(NanoXmlFlags::CData);
        element->text.clear();
    }
}

inline LevelEnd ParseLevel(Run& run, NanoXML* element, std::size_t position, uint32_t startState,
                           std::size_t depth)
{
    XmlTokenizer tokenizer;
    std::string attributeName;
    std::string preceding;
    std::string out;
    uint32_t state = startState;
    bool dropGreater = false;
    Tail tail;
    // Every way out of this level: the text after the last child that the
    // end of the data cut (untrimmed) is a text child too, and the element
    // gets back its text before the first child.
    auto end = [&](LevelEnd levelEnd) {
        if (tail.active) {
            if (!element->text.empty()) {
                NanoXML* child = element->AddChild(new NanoXML());
                child->text = element->text;
            }
            element->text = tail.lead;
        }
        return levelEnd;
    };
    while (position < run.length) {
        unsigned char c = static_cast<unsigned char>(run.data[position]);
        if (tokenizer.PutChar(static_cast<char>(c), out)) {
            std::string raw = out;
            std::string token = Trim(raw);
            if (token.empty()) {
                if (state == 10)
                    element->text += raw;
            } else {
                switch (state) {
                case 0:
                    if (token == "<")
                        state = 1;
                    break;
                case 1:
                    if (token[0] == '!' || token[0] == '?') {
                        state = 20;
                        tokenizer.LeaveTag();
                    } else {
                        element->name = token;
                        state = 2;
                    }
                    break;
                case 2:
                    if (token == "/" || token == "?") {
                        tokenizer.LeaveTag();
                        state = 13;
                    } else if (token == ">") {
                        tokenizer.LeaveTag();
                        state = 10;
                    } else {
                        attributeName = token;
                        state = 3;
                    }
                    break;
                case 3:
                    if (token == "=")
                        state = 4;
                    else
                        attributeName += token;
                    break;
                case 4: {
                    std::string value = DecodeByteReferences(StripQuotes(token));
                    if (element->GetAttribute(attributeName).empty())
                        element->attributes.push_back(new NanoXmlAttribute{attributeName, value});
                    state = 2;
                    break;
                }
                case 10:
                    if (dropGreater) {
                        dropGreater = false;
                        if (token == ">")
                            break;
                    }
                    if (token == "<")
                        state = 11;
                    else
                        element->text += DecodeByteReferences(token);
                    break;
                case 11:
                    tokenizer.EnterTag();
                    MoveTextToChildIfKept(run, element, tail);
                    if (token == "/") {
                        state = 12;
                    } else if (token.compare(0, 3, "!--") == 0) {
                        state = 22;
                        tokenizer.LeaveTag();
                    } else if (token[0] == '?') {
                        state = 21;
                        tokenizer.LeaveTag();
                    } else if (token == "![CDATA[") {
                        std::size_t sectionStart = element->text.size();
                        bool ended = false;
                        while (position < run.length) {
                            element->text.push_back(run.data[position]);
                            std::size_t size = element->text.size();
                            if (size - sectionStart >= 3 && element->text.compare(size - 3, 3, "]]>") == 0) {
                                element->text.resize(size - 3);
                                ended = true;
                                break;
                            }
                            ++position;
                        }
                        if (!ended)
                            position = run.length - 1;
                        if (!run.keep && !tail.active) {
                            element->SetFlags(NanoXmlFlags::CData);
                        } else {
                            // The element's own mark belongs to its text before the first child.
                            if (!tail.active)
                                element->ClearFlags(NanoXmlFlags::CData);
                            if (!element->text.empty()) {
                                NanoXML* child = element->AddChild(new NanoXML());
                                child->text = element->text;
                                child->SetFlags(NanoXmlFlags::CData);
                                element->text.clear();
                            }
                        }
                        tokenizer.Reset();
                        tokenizer.LeaveTag();
                        state = 10;
                    } else {
                        if (depth + 1 > NanoXML::MaxDepth) {
                            run.stopped = true;
                            run.depthExceeded = true;
                            return end({position, 11});
                        }
                        NanoXML* child = element->NewChild(token.c_str(), "", 0);
                        child->name = token;
                        child->AddSourceFile(run.sourceIndex);
                        tokenizer.token.clear();
                        LevelEnd childEnd = ParseLevel(run, child, position, 2, depth + 1);
                        if ((childEnd.state == 201 || childEnd.state == 255) && run.brokenEndTag == std::string::npos)
                            run.brokenEndTag = childEnd.position;
                        if (element->callback)
                            element->callback(child);
                        if (run.stopped)
                            return end({childEnd.position, state});
                        position = childEnd.position;
                        tokenizer.Reset();
                        tokenizer.LeaveTag();
                        state = 10;
                        dropGreater = childEnd.state == 201 || childEnd.state == 255;
                        if (!run.keep && !tail.active) {
                            tail.active = true;
                            tail.lead = element->text;
                            element->text.clear();
                        }
                    }
                    break;
                case 12:
                    if (token == element->name) {
                        MoveTextToChildIfKept(run, element, tail);
                        state = 13;
                    } else {
                        state = 201;
                    }
                    break;
                case 13:
                    state = token == ">" ? 200 : 255;
                    break;
                case 20:
                    if (token == ">") {
                        element->name.clear();
                        state = 0;
                    }
                    break;
                case 21:
                    if (token == ">")
                        state = 10;
                    break;
                case 22:
                    if (token == ">" && preceding.size() >= 2 && preceding.compare(preceding.size() - 2, 2, "--") == 0)
                        state = 10;
                    break;
                default:
                    break;
                }
            }
            preceding = raw;
            if (state >= 200)
                return end({state == 200 ? position - 1 : position, state});
        }
        ++position;
    }
    if (state == 10)
        element->text += DecodeByteReferences(tokenizer.token);
    run.stopped = true;
    return end({run.length, state});
}

// Parses like NanoXML::Parse; returns the parse result. brokenEndTag receives
// where the first end tag that did not close its element was found (npos
// when none was).
inline std::size_t Parse(NanoXML* element, const char* data, bool keep, std::size_t length, std::size_t position,
                         uint32_t startState, uint16_t sourceIndex, bool* depthExceeded = nullptr,
                         std::size_t* brokenEndTag = nullptr)
{
    if (brokenEndTag)
        *brokenEndTag = std::string::npos;
    if (!data || length == 0 || data[0] == 0 || position >= length || data[position] == 0)
        return position;
    Run run{data, length, keep, sourceIndex};
    for (std::size_t i = position; i < length; ++i) {
        if (data[i] == 0) {
            run.length = i;
            break;
        }
    }
    LevelEnd end = ParseLevel(run, element, position, startState, 1);
    if (depthExceeded)
        *depthExceeded = run.depthExceeded;
    if ((end.state == 201 || end.state == 255) && run.brokenEndTag == std::string::npos)
        run.brokenEndTag = end.position;
    if (brokenEndTag)
        *brokenEndTag = run.brokenEndTag;
    return end.position;
}

// Empty when the trees are equal (name, text, flags, attributes, children;
// source files only when asked); otherwise where they first differ. The CDATA
// flag of an empty text means nothing and is compared only when asked.
inline std::string TreeDifference(const NanoXML& a, const NanoXML& b, bool compareSourceFiles = false,
                                  bool compareEmptyCData = true)
{
    auto flagsOf = [&](const NanoXML& element) {
        if (!compareEmptyCData && element.text.empty())
            return static_cast<int>(element.flags & ~NanoXmlFlags::CData);
        return static_cast<int>(element.flags);
    };
    struct Pair {
        const NanoXML* a;
        const NanoXML* b;
        std::string path;
    };
    std::vector<Pair> pending{{&a, &b, "/"}};
    while (!pending.empty()) {
        Pair pair = pending.back();
        pending.pop_back();
        std::ostringstream why;
        const NanoXML& x = *pair.a;
        const NanoXML& y = *pair.b;
        std::string where = pair.path + x.name;
        if (x.name != y.name)
            why << where << ": name '" << x.name << "' vs '" << y.name << "'";
        else if (x.text != y.text)
            why << where << ": text '" << x.text << "' vs '" << y.text << "'";
        else if (flagsOf(x) != flagsOf(y))
            why << where << ": flags " << int(x.flags) << " vs " << int(y.flags);
        else if (x.attributes.size() != y.attributes.size())
            why << where << ": " << x.attributes.size() << " vs " << y.attributes.size() << " attributes";
        else if (x.children.size() != y.children.size())
            why << where << ": " << x.children.size() << " vs " << y.children.size() << " children";
        else if (compareSourceFiles && x.sourceFiles.size() != y.sourceFiles.size())
            why << where << ": source-file sets differ";
        if (!why.str().empty())
            return why.str();
        for (std::size_t i = 0; i < x.attributes.size(); ++i) {
            if (x.attributes[i]->name != y.attributes[i]->name || x.attributes[i]->value != y.attributes[i]->value)
                return where + ": attribute " + std::to_string(i) + " " + x.attributes[i]->name + "='" +
                       x.attributes[i]->value + "' vs " + y.attributes[i]->name + "='" + y.attributes[i]->value + "'";
        }
        if (compareSourceFiles)
            for (std::size_t i = 0; i < x.sourceFiles.size(); ++i)
                if (x.sourceFiles[i] != y.sourceFiles[i])
                    return where + ": source-file sets differ";
        for (std::size_t i = x.children.size(); i > 0; --i)
            pending.push_back({x.children[i - 1], y.children[i - 1], where + "/" + std::to_string(i - 1) + ":"});
    }
    return std::string();
}

}  // namespace reference
