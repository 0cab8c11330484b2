// A statement that the DBC reader recognises but does not read into the model
// (SG_MUL_VAL_, SIG_TYPE_REF_, SGTYPE_, CAT_ and the like). The file keeps its
// text so that a writer can write it back unchanged.
#pragma once

#include <cstdint>
#include <string>

struct DbcKeptStatement {
    std::string keyword;         // the keyword it begins with, without a trailing blank
    std::string text;            // the statement, its lines trimmed and joined with CR LF
    uint64_t line = 0;           // number of its first line in the file read
    std::string previousKeyword; // keyword of the statement before it; empty at the start
};
