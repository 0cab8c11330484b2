// The forms of the "DBC" workspace element and the signal fields that a form
// may leave out because they hold what nearly every signal holds.
//
// Form "2" wrote the multiplexing fields whenever they differed from a new
// signal's, and the encoding flag only when it was set; a missing element
// meant the value of a new signal. From form "3" on, a missing
// "Multiplex_indicator" means one blank, a missing "Multiplex_type" code 0
// with its word, an empty one code 0 without a word, and a missing
// "Has_encoding" the flag DefaultHasEncoding gives.
#pragma once

#include <charconv>
#include <string_view>

#include "dbc/DbcSignal.h"

namespace dbc {

// The Format attribute this version writes.
inline constexpr const char* kWorkspaceForm = "3";

// The indicator of a signal that is not multiplexed, as the DBC reader sets it.
inline constexpr std::string_view kDefaultMultiplexIndicator = " ";

// True for a Format text that names form 3 or a later one.
inline bool LeavesDefaultsOut(std::string_view form)
{
    unsigned long number = 0;
    const auto [end, error] = std::from_chars(form.data(), form.data() + form.size(), number);
    return error == std::errc() && end == form.data() + form.size() && number >= 3;
}

// The encoding flag that a left-out "Has_encoding" stands for: set when the
// signal has a unit or value descriptions, as the DBC reader sets it.
inline bool DefaultHasEncoding(const DbcSignal& signal)
{
    return !signal.GetUnitText().empty() || !signal.GetValueDescriptions().IsEmpty();
}

} // namespace dbc
