// The names in a node list of a statement (the receivers of SG_, the
// transmitters of BO_TX_BU_) that BU_ does not declare: no nodes, but kept by
// name at their places among the declared ones.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dbc/DbcNode.h"

namespace dbc {

// A name that BU_ does not declare, written back before the declared node at
// index `before` of its list (after the last one when `before` is past the
// end).
struct UndeclaredNode {
    size_t before;
    std::string name;
};

// The undeclared names of one node list, made on the first one: few lists
// have any.
class UndeclaredNodes {
public:
    void Add(size_t before, std::string name);
    const std::vector<UndeclaredNode>& List() const;
    void Clear() { names_.reset(); }
    // Takes every listing of node out of declared, the node list these names
    // stand among; each name keeps its place between the declared nodes.
    void RemoveDeclared(std::vector<DbcNode*>& declared, const DbcNode* node);

    // Calls visit(name, declared) for every name of the list in written
    // order: the declared nodes with the undeclared names at their places.
    template <class Visit>
    void ForEachName(const std::vector<DbcNode*>& declared, Visit visit) const
    {
        const std::vector<UndeclaredNode>& undeclared = List();
        size_t next = 0;
        for (size_t i = 0; i < declared.size(); ++i) {
            for (; next < undeclared.size() && undeclared[next].before <= i; ++next) {
                visit(std::string_view(undeclared[next].name), false);
            }
            visit(std::string_view(declared[i]->GetNameText()), true);
        }
        for (; next < undeclared.size(); ++next) {
            visit(std::string_view(undeclared[next].name), false);
        }
    }

private:
    std::unique_ptr<std::vector<UndeclaredNode>> names_;
};

} // namespace dbc
