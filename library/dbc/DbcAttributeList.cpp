/*
 * Merges two sequences into one walk without storing the combined order. Own values sit in one
 * vector, and a listed value records how many own values came before it. Adding appends to one of
 * the two sequences, and the iterator keeps a position in both, taking the listed value as soon as
 * its recorded count is reached. Clear calls into the listed values, so they must still be alive
 * when it runs.
 */
#include "dbc/DbcAttributeList.h"

#include "dbc/DbcAttribute.h"
#include "dbc/DbcModelLookup.h"

#include <algorithm>

DbcAttributeList::DbcAttributeList() = default;

DbcAttributeList::~DbcAttributeList() = default;

DbcAttribute* DbcAttributeList::AddOwned(dbc::Owned<DbcAttribute> attribute)
{
    if (!attribute) {
        return nullptr;
    }
    owned_.push_back(std::move(attribute));
    return owned_.back().get();
}

void DbcAttributeList::AddListed(DbcAttribute* attribute)
{
    if (!attribute) {
        return;
    }
    if (!listed_) {
        listed_ = std::make_unique<std::vector<Listed>>();
    }
    // With two own values added, then R, then a third own value, R stores 2 and is visited between
    // the second and the third.
    listed_->push_back(Listed{owned_.size(), attribute});
}

bool DbcAttributeList::Remove(const DbcAttribute* attribute)
{
    if (!listed_) {
        return false;
    }
    const size_t before = listed_->size();
    listed_->erase(std::remove_if(listed_->begin(), listed_->end(),
                                  [attribute](const Listed& entry) { return entry.attribute == attribute; }),
                   listed_->end());
    const bool removed = listed_->size() != before;
    if (listed_->empty()) {
        listed_.reset();
    }
    return removed;
}

void DbcAttributeList::Clear(const void* target)
{
    // Relation values that point here must not come back to a list that is gone.
    if (listed_) {
        for (const Listed& entry : *listed_) {
            entry.attribute->ForgetTarget(target);
        }
        listed_.reset();
    }
    // The own values move to a local vector first, so the list is already empty while they are
    // being destroyed.
    std::vector<dbc::Owned<DbcAttribute>> doomed;
    doomed.swap(owned_);
    dbc::DestroyInOrder(doomed);
}

DbcAttribute* DbcAttributeList::operator[](std::size_t index) const
{
    if (!listed_) {
        return owned_[index].get();
    }
    Iterator it = begin();
    // Once anything is listed, an index no longer maps to one vector, so the position is found by
    // stepping; the cost grows with the index.
    for (std::size_t i = 0; i < index; ++i) {
        ++it;
    }
    return *it;
}

DbcAttributeList::Iterator DbcAttributeList::begin() const
{
    return Iterator(*this, 0, 0);
}

DbcAttributeList::Iterator DbcAttributeList::end() const
{
    return Iterator(*this, owned_.size(), listed_ ? listed_->size() : 0);
}

bool DbcAttributeList::Iterator::AtListed() const
{
    const auto& listed = list_->listed_;
    return listed && listed_ < listed->size() && (*listed)[listed_].ownBefore <= own_;
}

DbcAttribute* DbcAttributeList::Iterator::operator*() const
{
    return AtListed() ? (*list_->listed_)[listed_].attribute : list_->owned_[own_].get();
}

DbcAttributeList::Iterator& DbcAttributeList::Iterator::operator++()
{
    if (AtListed()) {
        ++listed_;
    } else {
        ++own_;
    }
    return *this;
}
