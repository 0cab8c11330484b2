// XML look-up tables that only the desktop program's build carries.
#pragma once

#ifdef KVO_DESKTOP_BUILD

#include <map>
#include <string>

// ARXML element name -> name of the child element that carries its text
// ("LONG-NAME" -> "L-4", "DESC" -> "L-2", "COMPU-CONST" -> "VT"); the views
// show that child's text for the element.
extern const std::map<std::string, std::string> PropertyTextChildTags;

#endif // KVO_DESKTOP_BUILD
