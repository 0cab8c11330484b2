#include "diag/CVTabValue.h"

#include <utility>

CVTabValue::CVTabValue(std::string entryText, uint32_t start, uint32_t end)
    : text(std::move(entryText)), rangeStart(start), rangeEnd(end)
{
}

void CVTabValue::SetText(const char* newText)
{
    text = newText != nullptr ? newText : "";
}

void CVTabValue::SetRange(uint32_t start, uint32_t end)
{
    rangeStart = start;
    rangeEnd = end;
}
