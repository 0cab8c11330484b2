// One run of the parser (NanoXmlParser.cpp) over a source of bytes, for the
// entry points (NanoXmlLoad.cpp). Not part of the public interface.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

class NanoXML;

namespace nanoxml {

// Memory or an open file of known size.
struct ByteSource {
    const char* origin = nullptr;  // the data at offset 0 (memory); not owned
    const char* memory = nullptr;  // the next byte to read (memory); not owned
    FILE* file = nullptr;          // not owned
    uint64_t remaining = 0;
    bool failed = false;  // the file ended before its size was read

    std::size_t Read(char* target, std::size_t capacity)
    {
        std::size_t wanted = static_cast<std::size_t>(std::min<uint64_t>(capacity, remaining));
        if (wanted == 0)
            return 0;
        if (memory) {
            std::memcpy(target, memory, wanted);
            memory += wanted;
            remaining -= wanted;
            return wanted;
        }
        std::size_t got = std::fread(target, 1, wanted, file);
        remaining -= got;
        if (got < wanted) {
            failed = true;
            remaining = 0;
        }
        return got;
    }

    // Reads and drops what is left, so that a read error is noticed.
    void Drain()
    {
        if (!file)
            return;
        char scratch[16384];
        while (remaining > 0 && !failed)
            Read(scratch, sizeof scratch);
    }

    // Line and column (from 1, in bytes) of an offset of the input, read
    // again from its start (origin, or the file); 0 and 0 when it cannot be.
    void Locate(uint64_t offset, uint64_t& line, uint64_t& column) const;
};

// How a run ended.
struct ParseRun {
    uint64_t position = 0;  // input offset at which it stopped
    uint32_t state = 0;     // parser state then
    bool depthExceeded = false;
    bool budgetExceeded = false;
    bool complete = false;  // the outermost element was closed
    // The elements whose end tag the run did not read, innermost first.
    std::vector<const NanoXML*> unclosed;
    // The first end tag that closed its element wrongly (state 201 or 255, 0
    // when none); where it was, and the element's name; also where the depth
    // or the budget stopped the run.
    uint32_t brokenState = 0;
    bool hasError = false;
    uint64_t errorOffset = 0;
    std::string element;
    // The estimated bytes of elements and attributes the input allowed, and its size.
    uint64_t budget = 0;
    uint64_t inputBytes = 0;
};

// Parses source into root from startState; baseOffset is the input offset of
// the source's first byte, sourceIndex the source-file index of new elements.
ParseRun RunParse(NanoXML& root, ByteSource& source, uint64_t baseOffset, bool keepText, uint16_t sourceIndex,
                  uint32_t startState);

}  // namespace nanoxml
