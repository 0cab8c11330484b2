#include "diag/DiagXmlLocation.h"

#include "xml/NanoXML.h"

#include <ostream>
#include <utility>

DiagXmlLocation& DiagXmlLocation::operator=(const std::string& text)
{
    element_ = nullptr;
    text_ = text;
    return *this;
}

DiagXmlLocation& DiagXmlLocation::operator=(std::string&& text)
{
    element_ = nullptr;
    text_ = std::move(text);
    return *this;
}

DiagXmlLocation& DiagXmlLocation::operator=(const char* text)
{
    element_ = nullptr;
    text_ = text != nullptr ? text : "";
    return *this;
}

void DiagXmlLocation::SetElement(const NanoXML* element, const char* attributeName)
{
    element_ = element;
    attribute_ = attributeName != nullptr ? attributeName : "";
    text_.clear();
}

const std::string& DiagXmlLocation::str() const
{
    if (element_ != nullptr) {
        text_ = element_->GetXPath(attribute_);
        element_ = nullptr;
    }
    return text_;
}

std::ostream& operator<<(std::ostream& out, const DiagXmlLocation& location)
{
    return out << location.str();
}
