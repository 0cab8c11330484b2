// Where an object of the diagnostic model was read from: the location of an
// element as NanoXML::GetXPath writes it. A reader keeps the element and the
// attribute name that GetXPath takes, and the path text is worked out only
// when it is first asked for (most locations never are); or the location is
// a text given as such (a saved DiagnoseLib document, a location made of two).
//
// The element must live while the location may still be asked for: the
// diagnostic library keeps the documents it read until the model built from
// them is gone. The text reflects the document tree at the time it is worked
// out.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

class NanoXML;

class DiagXmlLocation {
public:
    DiagXmlLocation() = default;
    explicit DiagXmlLocation(const std::string& text) { *this = text; }
    explicit DiagXmlLocation(std::string&& text) { *this = std::move(text); }
    explicit DiagXmlLocation(const char* text) { *this = text; }
    DiagXmlLocation(const DiagXmlLocation& other);
    DiagXmlLocation& operator=(const DiagXmlLocation& other);
    DiagXmlLocation(DiagXmlLocation&&) noexcept = default;
    DiagXmlLocation& operator=(DiagXmlLocation&&) noexcept = default;
    ~DiagXmlLocation() = default;

    DiagXmlLocation& operator=(const std::string& text);
    DiagXmlLocation& operator=(std::string&& text);
    DiagXmlLocation& operator=(const char* text);

    // The location of element, as element->GetXPath(attributeName) once it
    // is asked for; attributeName must outlive the location (a literal).
    // Null names no location.
    void SetElement(const NanoXML* element, const char* attributeName);

    // The path text, worked out on the first call.
    const std::string& str() const;
    const char* c_str() const { return str().c_str(); }
    bool empty() const { return element_ == nullptr && (text_ == nullptr || text_->empty()); }
    // True while the text is still to be worked out.
    bool IsPending() const { return element_ != nullptr; }

    friend bool operator==(const DiagXmlLocation& a, const DiagXmlLocation& b) { return a.str() == b.str(); }
    friend bool operator==(const DiagXmlLocation& a, std::string_view b) { return a.str() == b; }
    friend bool operator!=(const DiagXmlLocation& a, std::string_view b) { return a.str() != b; }
    friend std::ostream& operator<<(std::ostream& out, const DiagXmlLocation& location);

private:
    // Three words: most locations of a model are never asked for, and an
    // empty text takes no storage.
    mutable const NanoXML* element_ = nullptr;     // not owned; null once the text is worked out
    const char* attribute_ = "";                   // not owned
    mutable std::unique_ptr<std::string> text_;    // null: empty
};
