/*
 * Defers the building of an element's path until str() is called, which the comparisons and the
 * stream output do too, so any of them can be the call that reads the elements.
 */
#include "diag/XmlLocation.h"

#include "xml/NanoXML.h"

#include <ostream>

XmlLocation XmlLocation::Of(const NanoXML* element, const char* attributeName, const NanoXML* second)
{
    XmlLocation location;
    location.element_ = element;
    // str() looks at second only when there is a first element.
    location.second_ = element != nullptr ? second : nullptr;
    location.attributeName_ = attributeName != nullptr ? attributeName : "";
    return location;
}

const std::string& XmlLocation::str() const
{
    if (element_ != nullptr) {
        text_ = element_->GetXPath(attributeName_);
        if (second_ != nullptr) {
            text_ += " + " + second_->GetXPath(attributeName_);
        }
        // Clearing both pointers marks the text as made, so later calls no longer touch the
        // elements.
        element_ = nullptr;
        second_ = nullptr;
    }
    return text_;
}

bool operator==(const XmlLocation& a, const XmlLocation& b)
{
    return a.str() == b.str();
}

bool operator==(const XmlLocation& a, const std::string& b)
{
    return a.str() == b;
}

bool operator==(const XmlLocation& a, const char* b)
{
    return a.str() == (b != nullptr ? b : "");
}

std::ostream& operator<<(std::ostream& out, const XmlLocation& location)
{
    return out << location.str();
}
