/*
 * Defines the child-tag table; without KVO_DESKTOP_BUILD nothing is compiled.
 */
#ifdef KVO_DESKTOP_BUILD

#include "xml/NanoXmlDesktop.h"

const std::map<std::string, std::string> PropertyTextChildTags = {
    {"LONG-NAME", "L-4"},
    {"DESC", "L-2"},
    {"COMPU-CONST", "VT"},
};

#endif // KVO_DESKTOP_BUILD
