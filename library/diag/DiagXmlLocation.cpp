#include "diag/DiagXmlLocation.h"

#include "xml/NanoXML.h"

#include <ostream>
#include <utility>

static_assert(sizeof(DiagXmlLocation) == 2 * sizeof(void*), "a location is two words");
static_assert(alignof(NanoXML) > 3, "the attribute tag takes the two low bits of an element address");

DiagXmlLocation::DiagXmlLocation(const DiagXmlLocation& other) : element_(other.element_)
{
    if (other.IsPending()) {
        tail_.second = other.tail_.second;
    } else if (other.tail_.text != nullptr) {
        tail_.text = new std::string(*other.tail_.text);
    }
}

DiagXmlLocation& DiagXmlLocation::operator=(const DiagXmlLocation& other)
{
    if (this != &other) {
        DiagXmlLocation copy(other);
        *this = std::move(copy);
    }
    return *this;
}

DiagXmlLocation::DiagXmlLocation(DiagXmlLocation&& other) noexcept
    : element_(other.element_), tail_(other.tail_)
{
    other.element_ = 0;
    other.tail_.text = nullptr;
}

DiagXmlLocation& DiagXmlLocation::operator=(DiagXmlLocation&& other) noexcept
{
    if (this != &other) {
        ReleaseText();
        element_ = other.element_;
        tail_ = other.tail_;
        other.element_ = 0;
        other.tail_.text = nullptr;
    }
    return *this;
}

DiagXmlLocation::~DiagXmlLocation()
{
    ReleaseText();
}

void DiagXmlLocation::ReleaseText()
{
    if (element_ == 0) {
        delete tail_.text;
    }
    element_ = 0;
    tail_.text = nullptr;
}

void DiagXmlLocation::SetText(std::string&& text)
{
    // Made before the old text is freed, so a failed allocation leaves the
    // location as it was.
    std::string* stored = text.empty() ? nullptr : new std::string(std::move(text));
    ReleaseText();
    tail_.text = stored;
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
    switch (element_ & kAttributeBits) {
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
    if (element_ != 0) {
        std::string text = XPathOf(Element(), AttributeName(), tail_.second);
        std::string* stored = text.empty() ? nullptr : new std::string(std::move(text));
        element_ = 0;
        tail_.text = stored;
    }
    return tail_.text != nullptr ? *tail_.text : kEmpty;
}

std::ostream& operator<<(std::ostream& out, const DiagXmlLocation& location)
{
    return out << location.str();
}
