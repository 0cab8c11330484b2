#include "dbc/DbcUndeclaredNodes.h"

#include <algorithm>

namespace dbc {

void UndeclaredNodes::Add(size_t before, std::string name)
{
    if (!names_) {
        names_ = std::make_unique<std::vector<UndeclaredNode>>();
    }
    names_->push_back(UndeclaredNode{before, std::move(name)});
}

const std::vector<UndeclaredNode>& UndeclaredNodes::List() const
{
    static const std::vector<UndeclaredNode> none;
    return names_ ? *names_ : none;
}

void UndeclaredNodes::RemoveDeclared(std::vector<DbcNode*>& declared, const DbcNode* node)
{
    std::vector<size_t> removed; // places in the list as it was
    size_t kept = 0;
    for (size_t i = 0; i < declared.size(); ++i) {
        if (declared[i] == node) {
            removed.push_back(i);
        } else {
            declared[kept++] = declared[i];
        }
    }
    declared.resize(kept);
    if (!names_ || removed.empty()) {
        return;
    }
    // A name stays before the node it stood before, or before the next one
    // kept when that node is the one removed.
    for (UndeclaredNode& name : *names_) {
        name.before -= static_cast<size_t>(std::lower_bound(removed.begin(), removed.end(), name.before) -
                                           removed.begin());
    }
}

} // namespace dbc
