/*
 * Collects LDF nodes and frames in two pointer lists ordered by address. Master and slave nodes
 * share one list through AddNode, and their full headers are needed to convert them to ILdfNode.
 */
#include "netmodel/NetFrameDiagnostic.h"

#include "quarvel/ILdfFrame.h"
#include "quarvel/ILdfMasterNode.h"
#include "quarvel/ILdfSlaveNode.h"

#include "netmodel/NetNames.h"

#include <functional>

void NetFrameDiagnostic::Clear()
{
    nodes_.clear();
    frames_.clear();
}

void NetFrameDiagnostic::AddNode(ILdfNode* node)
{
    // std::less gives a total order even for pointers to unrelated objects, which the built-in <
    // does not promise.
    InsertSorted(nodes_, node, std::less<ILdfNode*>());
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
    InsertSorted(frames_, frame, std::less<ILdfFrame*>());
}

ILdfNode* NetFrameDiagnostic::FindNodeByName(const char* name) const
{
    // The list is not in name order, so the name cannot steer the search.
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
