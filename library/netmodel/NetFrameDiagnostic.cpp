#include "netmodel/NetFrameDiagnostic.h"

#include "quarvel/ILdfFrame.h"
#include "quarvel/ILdfMasterNode.h"
#include "quarvel/ILdfSlaveNode.h"

#include "netmodel/NetNames.h"

#include <algorithm>
#include <functional>

namespace {

// Inserts into a vector kept sorted by address unless the pointer is there.
template <typename T>
void InsertByAddress(std::vector<T*>& set, T* element)
{
    if (element == nullptr) {
        return;
    }
    const auto position = std::lower_bound(set.begin(), set.end(), element, std::less<T*>());
    if (position != set.end() && *position == element) {
        return;
    }
    set.insert(position, element);
}

} // namespace

void NetFrameDiagnostic::Clear()
{
    nodes_.clear();
    frames_.clear();
}

void NetFrameDiagnostic::AddNode(ILdfNode* node)
{
    InsertByAddress(nodes_, node);
}

void NetFrameDiagnostic::AddMasterNode(ILdfMasterNode* node)
{
    AddNode(node);
}

void NetFrameDiagnostic::AddSlaveNode(ILdfSlaveNode* node)
{
    AddNode(node);
}

void NetFrameDiagnostic::AddFrame(ILdfFrame* frame)
{
    InsertByAddress(frames_, frame);
}

ILdfNode* NetFrameDiagnostic::FindNodeByName(const char* name) const
{
    return FindFirstByName(nodes_, name);
}

ILdfNode* NetFrameDiagnostic::GetNode(size_t index) const
{
    return ElementAt(nodes_, index);
}

ILdfFrame* NetFrameDiagnostic::FindFrameByName(const char* name) const
{
    return FindFirstByName(frames_, name);
}

ILdfFrame* NetFrameDiagnostic::GetFrame(size_t index) const
{
    return ElementAt(frames_, index);
}
