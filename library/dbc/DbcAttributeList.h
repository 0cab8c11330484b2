// The attribute list of a message, signal or environment variable: its own
// values (owned here) and the relation values of nodes that name it (owned by
// their node, only listed here), together in the order they were added.
#pragma once

#include <memory>
#include <vector>

class DbcAttribute;

class DbcAttributeList {
public:
    // target: the object whose list this is; listed relation values that
    // point at it forget it when the list is cleared.
    explicit DbcAttributeList(const void* target);
    DbcAttributeList(const DbcAttributeList&) = delete;
    DbcAttributeList& operator=(const DbcAttributeList&) = delete;
    ~DbcAttributeList();

    // Appends an own value and returns it; null is ignored (and given back).
    DbcAttribute* AddOwned(std::unique_ptr<DbcAttribute> attribute);
    // Appends a value owned elsewhere; null is ignored.
    void AddListed(DbcAttribute* attribute);
    // Takes every occurrence out of the list; true when the list became
    // shorter. Nothing is destroyed: an own value stays owned until Clear.
    bool Remove(const DbcAttribute* attribute);
    // Destroys the own values; the listed ones forget this target.
    void Clear();

    // Every value, own and listed, in the order they were added.
    const std::vector<DbcAttribute*>& All() const { return all_; }
    size_t size() const { return all_.size(); }

private:
    const void* target_; // not owned
    std::vector<std::unique_ptr<DbcAttribute>> owned_;
    std::vector<DbcAttribute*> all_; // not owned: views of owned_ and of values owned elsewhere
};
