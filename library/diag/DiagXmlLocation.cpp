#include "diag/DiagXmlLocation.h"

#include "xml/NanoXML.h"

#include <ostream>
#include <utility>

static_assert(sizeof(DiagXmlLocation) == 3 * sizeof(void*), "a location is three words");

DiagXmlLocation::DiagXmlLocation(const DiagXmlLocation& other) : element_(other.element_), attribute_(other.attribute_)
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
    : element_(other.element_), attribute_(other.attribute_), tail_(other.tail_)
{
    other.element_ = nullptr;
    other.tail_.text = nullptr;
}

DiagXmlLocation& DiagXmlLocation::operator=(DiagXmlLocation&& other) noexcept
{
    if (this != &other) {
        ReleaseText();
        element_ = other.element_;
        attribute_ = other.attribute_;
        tail_ = other.tail_;
        other.element_ = nullptr;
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
    if (element_ == nullptr) {
        delete tail_.text;
    }
    element_ = nullptr;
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

const std::string& DiagXmlLocation::str() const
{
    static const std::string kEmpty;
    if (element_ != nullptr) {
        std::string text = element_->GetXPath(attribute_);
        if (tail_.second != nullptr) {
            text += " + ";
            text += tail_.second->GetXPath(attribute_);
        }
        std::string* stored = text.empty() ? nullptr : new std::string(std::move(text));
        element_ = nullptr;
        tail_.text = stored;
    }
    return tail_.text != nullptr ? *tail_.text : kEmpty;
}

std::ostream& operator<<(std::ostream& out, const DiagXmlLocation& location)
{
    return out << location.str();
}
