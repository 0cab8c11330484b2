/*
 * Manages the single word of a location: a copy makes its own text or pair record, a move hands
 * the record over and leaves the source empty, and the setters build the new record before they
 * release the old one. Reading through str() turns a pending element or pair into an owned text,
 * after which the elements are no longer needed for it.
 */
#include "diag/DiagXmlLocation.h"

#include "xml/NanoXML.h"

#include <ostream>
#include <utility>

static_assert(sizeof(DiagXmlLocation) == sizeof(void*), "a location is one word");
static_assert(alignof(NanoXML) >= 8, "the tag takes the three low bits of an element address");
static_assert(alignof(std::string) >= 8 && __STDCPP_DEFAULT_NEW_ALIGNMENT__ >= 8,
              "the tag takes the three low bits of a text's address");

// Tags 0 to 2 are done with the plain word, since an element is not owned. Tags 3 and up need a
// record of their own, or two destructors would free the same one.
DiagXmlLocation::DiagXmlLocation(const DiagXmlLocation& other) : word_(other.word_)
{
    if (other.Tag() == kTextTag) {
        word_ = reinterpret_cast<uintptr_t>(new std::string(*other.Text())) | kTextTag;
    } else if (other.Tag() >= kPairTag) {
        word_ = reinterpret_cast<uintptr_t>(new Pair(*other.PairRecord())) | other.Tag();
    }
}

DiagXmlLocation& DiagXmlLocation::operator=(const DiagXmlLocation& other)
{
    if (this != &other) {
        // The copy may throw, and does so before this location has changed.
        DiagXmlLocation copy(other);
        *this = std::move(copy);
    }
    return *this;
}

DiagXmlLocation::DiagXmlLocation(DiagXmlLocation&& other) noexcept : word_(other.word_)
{
    other.word_ = 0;
}

DiagXmlLocation& DiagXmlLocation::operator=(DiagXmlLocation&& other) noexcept
{
    if (this != &other) {
        Release();
        word_ = other.word_;
        other.word_ = 0;
    }
    return *this;
}

DiagXmlLocation::~DiagXmlLocation()
{
    Release();
}

// Release() calls this for tags from 3 up, so whatever is not a text is a pair.
void DiagXmlLocation::FreeRecord() const
{
    if (Tag() == kTextTag) {
        delete Text();
    } else {
        delete PairRecord();
    }
}

void DiagXmlLocation::SetText(std::string&& text) const
{
    // Made before the old record is freed, so a failed allocation leaves the
    // location as it was.
    std::string* stored = text.empty() ? nullptr : new std::string(std::move(text));
    Release();
    if (stored != nullptr) {
        word_ = reinterpret_cast<uintptr_t>(stored) | kTextTag;
    }
}

void DiagXmlLocation::SetPair(const NanoXML* element, uintptr_t attribute, const NanoXML* second)
{
    Pair* pair = new Pair{element, second};
    Release();
    // For "id" the tag becomes 4 | 2 = 6.
    word_ = reinterpret_cast<uintptr_t>(pair) | kPairTag | attribute;
}

DiagXmlLocation& DiagXmlLocation::operator=(const std::string& text)
{
    SetText(std::string(text));
    return *this;
}

DiagXmlLocation& DiagXmlLocation::operator=(std::string&& text)
{
    SetText(std::move(text));
    return *this;
}

DiagXmlLocation& DiagXmlLocation::operator=(const char* text)
{
    SetText(text != nullptr ? std::string(text) : std::string());
    return *this;
}

const char* DiagXmlLocation::AttributeName() const
{
    // The mask drops the pair bit, so tag 6 gives 2 and "id", as for a single element.
    switch (word_ & kAttributeBits) {
    case kUpperId:
        return "ID";
    case kLowerId:
        return "id";
    default:
        return "";
    }
}

std::string DiagXmlLocation::XPathOf(const NanoXML* element, const char* attributeName, const NanoXML* second)
{
    std::string text = element->GetXPath(attributeName);
    if (second != nullptr) {
        text += " + ";
        text += second->GetXPath(attributeName);
    }
    return text;
}

void DiagXmlLocation::SetWorkedOut(const NanoXML* element, const char* attributeName, const NanoXML* second)
{
    SetText(XPathOf(element, attributeName, second));
}

const std::string& DiagXmlLocation::str() const
{
    static const std::string kEmpty;
    if (IsPending()) {
        // The path is complete before SetText releases the pair it was built from. An empty path
        // leaves the word 0, hence the test below.
        SetText(Tag() >= kPairTag
                    ? XPathOf(PairRecord()->element, AttributeName(), PairRecord()->second)
                    : XPathOf(reinterpret_cast<const NanoXML*>(word_ & ~kTagBits), AttributeName(), nullptr));
    }
    return word_ != 0 ? *Text() : kEmpty;
}

std::ostream& operator<<(std::ostream& out, const DiagXmlLocation& location)
{
    return out << location.str();
}
