#include "dbc/DbcAttributeList.h"

#include "dbc/DbcAttribute.h"
#include "dbc/DbcModelLookup.h"

DbcAttributeList::DbcAttributeList(const void* target) : target_(target) {}

DbcAttributeList::~DbcAttributeList()
{
    Clear();
}

DbcAttribute* DbcAttributeList::AddOwned(std::unique_ptr<DbcAttribute> attribute)
{
    if (!attribute) {
        return nullptr;
    }
    all_.push_back(attribute.get());
    owned_.push_back(std::move(attribute));
    return all_.back();
}

void DbcAttributeList::AddListed(DbcAttribute* attribute)
{
    if (attribute) {
        all_.push_back(attribute);
    }
}

bool DbcAttributeList::Remove(const DbcAttribute* attribute)
{
    return dbc::RemoveAll(all_, attribute);
}

void DbcAttributeList::Clear()
{
    // Relation values that point here must not come back to a list that is gone.
    for (DbcAttribute* attribute : all_) {
        if (attribute->IsRelationValue()) {
            attribute->ForgetTarget(target_);
        }
    }
    all_.clear();
    std::vector<std::unique_ptr<DbcAttribute>> doomed;
    doomed.swap(owned_);
    dbc::DestroyInOrder(doomed);
}
