// Where an object of the diagnostic model was read from: the location of an
// element as NanoXML::GetXPath writes it, or of two elements joined by " + "
// (a CANdela request or response: its service and its protocol part). A
// reader keeps the elements and the attribute name that GetXPath takes, and
// the path text is worked out only when it is first asked for (most
// locations never are); or the location is a text given as such (a saved
// DiagnoseLib document).
//
// The elements must live while the location may still be asked for: the
// diagnostic library keeps the documents it read until the model built from
// them is gone. The text reflects the document tree at the time it is worked
// out. Working it out changes the object, so one location is not asked for
// from two threads at once.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

class NanoXML;

class DiagXmlLocation {
public:
    DiagXmlLocation() = default;
    explicit DiagXmlLocation(const std::string& text) { *this = text; }
    explicit DiagXmlLocation(std::string&& text) { *this = std::move(text); }
    explicit DiagXmlLocation(const char* text) { *this = text; }
    DiagXmlLocation(const DiagXmlLocation& other);
    DiagXmlLocation& operator=(const DiagXmlLocation& other);
    DiagXmlLocation(DiagXmlLocation&& other) noexcept;
    DiagXmlLocation& operator=(DiagXmlLocation&& other) noexcept;
    ~DiagXmlLocation();

    DiagXmlLocation& operator=(const std::string& text);
    DiagXmlLocation& operator=(std::string&& text);
    DiagXmlLocation& operator=(const char* text);

    // The location of element, as element->GetXPath(attributeName) once it
    // is asked for, followed by " + " and second->GetXPath(attributeName)
    // when second is given. The attribute names the readers use ("", "ID"
    // and "id") are kept with the element; for any other the text is worked
    // out at once. A null element names no location.
    // Inline: a reader sets one for every object it makes.
    void SetElement(const NanoXML* element, const char* attributeName, const NanoXML* second = nullptr)
    {
        const uintptr_t attribute = AttributeTag(attributeName);
        if (element == nullptr) {
            Release();
        } else if (attribute == kOtherAttribute) {
            SetWorkedOut(element, attributeName, second);
        } else if (second != nullptr) {
            SetPair(element, attribute, second);
        } else {
            Release();
            word_ = reinterpret_cast<uintptr_t>(element) | attribute;
        }
    }

    // The path text, worked out on the first call.
    const std::string& str() const;
    const char* c_str() const { return str().c_str(); }
    bool empty() const { return word_ == 0; }
    // True while the text is still to be worked out.
    bool IsPending() const { return word_ != 0 && Tag() != kTextTag; }

    friend bool operator==(const DiagXmlLocation& a, const DiagXmlLocation& b) { return a.str() == b.str(); }
    friend bool operator!=(const DiagXmlLocation& a, const DiagXmlLocation& b) { return a.str() != b.str(); }
    friend bool operator==(const DiagXmlLocation& a, std::string_view b) { return a.str() == b; }
    friend bool operator!=(const DiagXmlLocation& a, std::string_view b) { return a.str() != b; }
    friend std::ostream& operator<<(std::ostream& out, const DiagXmlLocation& location);

private:
    // One word: a model holds a location for every parameter, and most are
    // never asked for. The three low bits tell what the rest of the word is:
    //   0, 1, 2   a pending element (NanoXML is 8-aligned), the tag naming
    //             its attribute: "", "ID", "id";
    //   4, 5, 6   a pending pair (owned), 4 and the attribute tag;
    //   3         the text (owned), worked out or given;
    // and a word of 0 is the empty text, which takes no storage.
    static constexpr uintptr_t kNoAttribute = 0;  // ""
    static constexpr uintptr_t kUpperId = 1;      // "ID"
    static constexpr uintptr_t kLowerId = 2;      // "id"
    static constexpr uintptr_t kAttributeBits = 3;
    static constexpr uintptr_t kTextTag = 3;
    static constexpr uintptr_t kPairTag = 4;
    static constexpr uintptr_t kTagBits = 7;
    // No tag: AttributeTag's answer for any other name, whose text is
    // worked out at once.
    static constexpr uintptr_t kOtherAttribute = 8;

    // Two pending elements (a CANdela request or response: its service and
    // its protocol part).
    struct Pair {
        const NanoXML* element; // not owned
        const NanoXML* second;  // not owned
    };

    static uintptr_t AttributeTag(const char* name)
    {
        if (name == nullptr || name[0] == 0) {
            return kNoAttribute;
        }
        if (name[1] == 'D' && name[0] == 'I' && name[2] == 0) {
            return kUpperId;
        }
        if (name[1] == 'd' && name[0] == 'i' && name[2] == 0) {
            return kLowerId;
        }
        return kOtherAttribute;
    }
    uintptr_t Tag() const { return word_ & kTagBits; }
    // True when the word points to storage of the location's own.
    bool OwnsRecord() const { return Tag() >= kTextTag; }
    std::string* Text() const { return reinterpret_cast<std::string*>(word_ & ~kTagBits); }
    Pair* PairRecord() const { return reinterpret_cast<Pair*>(word_ & ~kTagBits); }
    const char* AttributeName() const;

    // Frees the owned record, if any, and leaves the location empty. These
    // two and SetText are const because str() works out the text in place:
    // the word is the location's one (mutable) field.
    void Release() const
    {
        if (OwnsRecord()) {
            FreeRecord();
        }
        word_ = 0;
    }
    void FreeRecord() const;
    void SetText(std::string&& text) const;
    void SetPair(const NanoXML* element, uintptr_t attribute, const NanoXML* second);
    // The text of the element (and second) with that attribute, worked out now.
    void SetWorkedOut(const NanoXML* element, const char* attributeName, const NanoXML* second);
    static std::string XPathOf(const NanoXML* element, const char* attributeName, const NanoXML* second);

    mutable uintptr_t word_ = 0;
};
