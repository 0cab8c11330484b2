// NanoXmlParseResult: the outcome of one parse call in words.
#include "xml/NanoXML.h"

#include "util/TextUtil.h"

// Tells whether the parser ran, not whether it succeeded: EndTagMismatch is both Parsed and
// Refused, DataEnded is Parsed only. The switch has no default, so a compiler can warn when a new
// status is not sorted in.
bool NanoXmlParseResult::Parsed() const
{
    switch (status) {
    case NanoXmlParseStatus::Complete:
    case NanoXmlParseStatus::DataEnded:
    case NanoXmlParseStatus::EndTagMismatch:
    case NanoXmlParseStatus::EndTagUnclosed:
    case NanoXmlParseStatus::DepthExceeded:
    case NanoXmlParseStatus::BudgetExceeded:
        return true;
    case NanoXmlParseStatus::FileNotOpened:
    case NanoXmlParseStatus::FileNotRead:
    case NanoXmlParseStatus::NoData:
        break;
    }
    return false;
}

// LoadFile returns the opposite of this after a run. A new status counts as not refused until it
// is listed here.
bool NanoXmlParseResult::Refused() const
{
    switch (status) {
    case NanoXmlParseStatus::EndTagMismatch:
    case NanoXmlParseStatus::EndTagUnclosed:
    case NanoXmlParseStatus::DepthExceeded:
    case NanoXmlParseStatus::BudgetExceeded:
        return true;
    default:
        return false;
    }
}

std::string NanoXmlParseResult::Message() const
{
    std::string message = Description();
    if (!Refused())
        return message;
    message += " (";
    if (!element.empty()) {
        // A name from a foreign file: shortened and with control bytes shown escaped.
        constexpr std::size_t kShown = 64;
        std::string_view name(element);
        // Cut before escaping, so 64 counts bytes of the name; the escaped form may be longer.
        message += "element \"" + EscapeControlBytes(name.substr(0, kShown)) + (name.size() > kShown ? "..." : "") +
                   "\", ";
    }
    if (errorLine != 0)
        message += "line " + std::to_string(errorLine) + ", column " + std::to_string(errorColumn) + ", ";
    message += "offset " + std::to_string(errorOffset) + ")";
    return message;
}

// Returns string literals, which stay valid after the result is gone. NoData leaves the switch and
// shares the last return with any value not listed.
const char* NanoXmlParseResult::Description() const
{
    switch (status) {
    case NanoXmlParseStatus::Complete:
        return "complete";
    case NanoXmlParseStatus::DataEnded:
        return "the data ended before the document element was closed";
    case NanoXmlParseStatus::EndTagMismatch:
        return "an end tag names another element than the one it closes";
    case NanoXmlParseStatus::EndTagUnclosed:
        return "an end tag is not closed by '>'";
    case NanoXmlParseStatus::DepthExceeded:
        return "the elements are nested too deeply";
    case NanoXmlParseStatus::BudgetExceeded:
        return "the document holds more elements and attributes than its size warrants";
    case NanoXmlParseStatus::FileNotOpened:
        return "the file could not be opened";
    case NanoXmlParseStatus::FileNotRead:
        return "the file is empty or could not be read completely";
    case NanoXmlParseStatus::NoData:
        break;
    }
    return "no data was parsed";
}
