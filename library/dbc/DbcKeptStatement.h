// A statement that the DBC reader recognises but does not read into the model
// (SG_MUL_VAL_, SIG_TYPE_REF_, SGTYPE_, CAT_ and the like), or a CM_, VAL_ or
// BA_ statement about an object the file does not hold. The file keeps its
// text so that a writer can write it back unchanged.
#pragma once

#include <cstdint>
#include <string>

struct DbcKeptStatement {
    std::string keyword;         // the keyword it begins with, without a trailing blank
    // The statement as read: the lines of a refused statement trimmed and
    // joined with CR LF, those of a comment as they stand.
    std::string text;
    uint64_t line = 0;           // number of its first line in the file read
    std::string previousKeyword; // keyword of the statement before it; empty at the start
    // Names an object the file lacks: written in the section of its own
    // keyword instead of after the statement before it.
    bool unresolved = false;
};
