// Where a model object stands in its source document. A location taken from
// an element keeps the element and makes the path text (NanoXML::GetXPath)
// the first time it is asked for, so that reading a large document does not
// build a path for every object it makes. The element must outlive every
// question: the diagnostic library keeps the documents it parked until it
// clears the model made from them.
#pragma once

#include <iosfwd>
#include <string>
#include <utility>

class NanoXML;

class XmlLocation {
public:
    XmlLocation() = default;
    XmlLocation(std::string text) : text_(std::move(text)) {}
    XmlLocation(const char* text) : text_(text != nullptr ? text : "") {}

    // The path of element, ancestors named by attributeName (a literal);
    // with second, " + " and the path of second follow.
    static XmlLocation Of(const NanoXML* element, const char* attributeName, const NanoXML* second = nullptr);

    // The path text, made now when it was not made before.
    const std::string& str() const;
    const char* c_str() const { return str().c_str(); }
    bool empty() const { return str().empty(); }

private:
    mutable std::string text_;
    mutable const NanoXML* element_ = nullptr; // not owned; null once the text is made
    mutable const NanoXML* second_ = nullptr;  // not owned
    const char* attributeName_ = "";
};

bool operator==(const XmlLocation& a, const XmlLocation& b);
bool operator==(const XmlLocation& a, const std::string& b);
bool operator==(const XmlLocation& a, const char* b);
inline bool operator!=(const XmlLocation& a, const XmlLocation& b) { return !(a == b); }
inline bool operator!=(const XmlLocation& a, const std::string& b) { return !(a == b); }
inline bool operator!=(const XmlLocation& a, const char* b) { return !(a == b); }
std::ostream& operator<<(std::ostream& out, const XmlLocation& location);
