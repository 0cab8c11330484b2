/*
 * Finds entries in the constant tables by key: a binary search over the service names, a plain
 * scan over the three shorter tables. The functions keep no state, and the bool ones write their
 * output only on a match.
 */
#include "util/StaticTables.h"

#include <algorithm>

namespace {

// Strict comparison of neighbours, so a duplicate identifier fails as well as a wrong order;
// tables of zero or one entry pass.
template <typename Table>
constexpr bool AscendingIds(const Table& table)
{
    for (size_t i = 1; i < table.size(); ++i) {
        if (!(table[i - 1].id < table[i].id)) {
            return false;
        }
    }
    return true;
}

static_assert(AscendingIds(UdsServiceNames), "service names must stay in identifier order for the search");
static_assert(Base64Alphabet.size() == 64, "a Base64 alphabet has 64 characters");

} // namespace

bool FindUdsServiceName(uint8_t id, std::string_view& name)
{
    // Yields the first entry whose id is not below the key: 0x12 lands on 0x14, so the equality
    // test below must reject it.
    const auto found = std::lower_bound(UdsServiceNames.begin(), UdsServiceNames.end(), id,
        [](const UdsServiceName& entry, uint8_t key) { return entry.id < key; });
    if (found == UdsServiceNames.end() || found->id != id) {
        return false;
    }
    name = found->name;
    return true;
}

const UdsParameterLayout* FindUdsParameterLayout(uint8_t serviceId)
{
    for (const UdsParameterLayout& layout : UdsParameterLayouts) {
        if (layout.serviceId == serviceId) {
            return &layout;
        }
    }
    return nullptr;
}

bool FindCppTypeCode(std::string_view name, int32_t& code)
{
    for (const CppTypeCode& entry : CppTypeCodes) {
        if (entry.name == name) {
            code = entry.code;
            return true;
        }
    }
    return false;
}

bool FindArxmlRootAttribute(std::string_view name, std::string_view& value)
{
    for (const XmlAttributeText& entry : ArxmlRootAttributes) {
        if (entry.name == name) {
            value = entry.value;
            return true;
        }
    }
    return false;
}
