#include "diag/DiagXmlLocation.h"

#include "xml/NanoXML.h"

#include <ostream>
#include <utility>

namespace {

std::unique_ptr<std::string> Stored(std::string text)
{
    return text.empty() ? nullptr : std::make_unique<std::string>(std::move(text));
}

} // namespace

DiagXmlLocation::DiagXmlLocation(const DiagXmlLocation& other)
    : element_(other.element_), attribute_(other.attribute_),
      text_(other.text_ != nullptr ? std::make_unique<std::string>(*other.text_) : nullptr)
{
}

DiagXmlLocation& DiagXmlLocation::operator=(const DiagXmlLocation& other)
{
    if (this != &other) {
        element_ = other.element_;
        attribute_ = other.attribute_;
        text_ = other.text_ != nullptr ? std::make_unique<std::string>(*other.text_) : nullptr;
    }
    return *this;
}

DiagXmlLocation& DiagXmlLocation::operator=(const std::string& text)
{
    element_ = nullptr;
    text_ = Stored(text);
    return *this;
}

DiagXmlLocation& DiagXmlLocation::operator=(std::string&& text)
{
    element_ = nullptr;
    text_ = Stored(std::move(text));
    return *this;
}

DiagXmlLocation& DiagXmlLocation::operator=(const char* text)
{
    element_ = nullptr;
    text_ = Stored(text != nullptr ? text : "");
    return *this;
}

void DiagXmlLocation::SetElement(const NanoXML* element, const char* attributeName)
{
    element_ = element;
    attribute_ = attributeName != nullptr ? attributeName : "";
    text_.reset();
}

const std::string& DiagXmlLocation::str() const
{
    static const std::string kEmpty;
    if (element_ != nullptr) {
        text_ = Stored(element_->GetXPath(attribute_));
        element_ = nullptr;
    }
    return text_ != nullptr ? *text_ : kEmpty;
}

std::ostream& operator<<(std::ostream& out, const DiagXmlLocation& location)
{
    return out << location.str();
}
