/*
 * Holds a structure's members and the services that declare it, and looks both up by index or
 * name. Clear destroys the owned members but only drops the service pointers, so member pointers
 * handed out earlier end there.
 */
#include "someip/CStructDatatype.h"

#include "quarvel/ISomeIpServiceCfg.h"

#include "someip/SomeIpModelLookup.h"

void CStructDatatype::Clear()
{
    name_.clear();
    members_.clear();
    services_.clear();
}

IVariable* CStructDatatype::GetMember(size_t index) const
{
    return someip::ItemAt(members_, index);
}

IVariable* CStructDatatype::FindMemberByName(const char* name) const
{
    return someip::FindByName(members_, name);
}

size_t CStructDatatype::GetEnumMemberCount() const
{
    size_t count = 0;
    for (const auto& member : members_) {
        // A member counts once when it has at least one symbolic value: members with 0, 2 and 5
        // values give 2.
        if (member->GetValueCount() > 0) {
            ++count;
        }
    }
    return count;
}

ISomeIpServiceCfg* CStructDatatype::GetService(size_t index) const
{
    return someip::ItemAt(services_, index);
}

ISomeIpServiceCfg* CStructDatatype::FindServiceByName(const char* name) const
{
    return someip::FindByName(services_, name);
}

void CStructDatatype::AddMember(CVariable* member)
{
    someip::AppendOwned(members_, member);
}

void CStructDatatype::AddService(ISomeIpServiceCfg* service)
{
    someip::AppendView(services_, service);
}
