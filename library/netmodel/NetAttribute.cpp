#include "netmodel/NetAttribute.h"

#include "netmodel/NetNames.h"

NetAttribute::NetAttribute(std::string name, std::string value)
    : name_(std::move(name)), value_(std::move(value))
{
}

void NetAttribute::Clear()
{
    name_.clear();
    value_.clear();
}

NetAttribute* NetAttributeList::At(size_t index) const
{
    return ElementAt(items_, index);
}

NetAttribute* NetAttributeList::Find(const char* name) const
{
    return FindFirstByName(items_, name);
}

void NetAttributeList::Append(std::unique_ptr<NetAttribute> item)
{
    if (item != nullptr) {
        items_.push_back(std::move(item));
    }
}

void NetAttributeList::Append(std::string name, std::string value)
{
    items_.push_back(std::make_unique<NetAttribute>(std::move(name), std::move(value)));
}
