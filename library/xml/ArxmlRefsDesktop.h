// The ARXML helpers that only the desktop program's build carries.
#pragma once

#ifdef KVO_DESKTOP_BUILD

#include <string>

class NanoXML;

// The first child of parent named childName that has a child keyName whose
// text is keyText; when there is none and create is set, a new such child
// (with its key child) appended to parent; else null.
NanoXML* FindOrAddChildByKey(NanoXML* parent, const std::string& childName, const std::string& keyName,
                             const std::string& keyText, bool create);

#endif // KVO_DESKTOP_BUILD
