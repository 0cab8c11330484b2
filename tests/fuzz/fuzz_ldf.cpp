// Fuzz target of the LDF reader: any bytes, read as LDF text through the
// statement loop of Load, then the model walked through its interfaces. A
// second read of the same bytes must give the same result and log, and every
// node must be found again by its name.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ldf/NetConfigLdfFile.h"
#include "quarvel/ICompositeNodeGroup.h"
#include "quarvel/IConfigurableFrame.h"
#include "quarvel/ILdfConfiguration.h"
#include "quarvel/ILdfMasterNode.h"
#include "quarvel/ILdfSlaveNode.h"

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "fuzz_ldf: %s\n", what);
    std::abort();
}

// Touches every text so that a dangling pointer or a missing terminator shows.
size_t Touch(const char* text)
{
    size_t length = 0;
    while (text && text[length]) {
        ++length;
    }
    return length;
}

size_t WalkNode(const NetConfigLdfFile& file, ILdfNode* node)
{
    size_t sum = Touch(node->GetName()) + node->GetDiagnosticAddress();
    const ILdfNode* found = file.FindNodeByName(node->GetName());
    if (found == nullptr || std::string_view(found->GetName()) != node->GetName() ||
        file.GetNodeIndex(const_cast<ILdfNode*>(found)) > file.GetNodeIndex(node)) {
        Fail("a node is not found again by its name, or not the first of its name");
    }
    if (const auto* master = dynamic_cast<const ILdfMasterNode*>(node)) {
        sum += static_cast<size_t>(master->GetTimeBase() + master->GetJitter()) + master->GetBitLength() +
               master->GetTolerant();
    }
    if (const auto* slave = dynamic_cast<const ILdfSlaveNode*>(node)) {
        sum += Touch(slave->GetLinProtocol()) + slave->GetConfigurableFramesCount();
        sum += slave->GetMessageIdOfFrameName(node->GetName());
    }
    return sum;
}

size_t Walk(const NetConfigLdfFile& file)
{
    size_t sum = Touch(file.GetLog()) + Touch(file.GetNetworkName()) + Touch(file.GetProtocolVersion());
    sum += Touch(file.GetLanguageVersion()) + Touch(file.GetFileRevision()) + Touch(file.GetChannelName());
    sum += static_cast<size_t>(file.GetSpeed());
    for (size_t i = 0; i < file.GetCommentsCount(); ++i) {
        sum += Touch(file.GetComment(i));
    }
    for (size_t i = 0; i < file.GetNodesCount(); ++i) {
        sum += WalkNode(file, file.GetNode(i));
    }
    for (size_t i = 0; i < file.GetSlaveNodesCount(); ++i) {
        sum += Touch(file.GetSlaveNode(i)->GetName());
    }
    if (file.GetMasterNode() != nullptr) {
        sum += Touch(file.GetMasterNode()->GetName());
    }
    for (size_t i = 0; i < file.GetConfigurationsCount(); ++i) {
        const ILdfConfiguration* configuration = file.GetConfiguration(i);
        sum += Touch(configuration->GetName());
        for (size_t j = 0; j < configuration->GetCompositeNodeGroupsCount(); ++j) {
            const ICompositeNodeGroup* group = configuration->GetCompositeNodeGroup(j);
            if (group->GetCompositeNode() != nullptr) {
                sum += Touch(group->GetCompositeNode()->GetName());
            }
            for (size_t k = 0; k < group->GetLogicalNodesCount(); ++k) {
                sum += Touch(group->GetLogicalNode(k)->GetName());
            }
        }
    }
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    NetConfigLdfFile file;
    const bool result = file.LoadText(text);
    if (result != file.IsLoaded() || file.GetErrorCode() == 255 || file.GetErrorCode() == 254) {
        Fail("result, loaded flag and error code disagree");
    }
    const size_t sum = Walk(file);
    const std::string log = file.GetLog();
    const uint8_t code = file.GetErrorCode();
    if (file.LoadText(text) != result || log != file.GetLog() || code != file.GetErrorCode() || Walk(file) != sum) {
        Fail("a second read of the same bytes differs");
    }
    file.Clear();
    if (file.GetNodesCount() != 0 || file.GetConfigurationsCount() != 0 || file.GetMasterNode() != nullptr) {
        Fail("Clear left objects behind");
    }
    return 0;
}
