#include "dbc/DbcUndeclaredNodes.h"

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

} // namespace dbc
