// Fuzz target of the XML parser and writer. For any input:
// - NanoXML::Parse and the slow reference model build equal trees and stop
//   at the same offset (document start, and element content with and
//   without keep-text mode);
// - writing the tree and reading it back reaches a fixed point: a second
//   write of what was read gives the same bytes and the same tree.
#include "xml/NanoXML.h"

#include "../xml/ReferenceXmlParser.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "fuzz_xml: %s: %s\n", what, detail.c_str());
    std::abort();
}

void CompareWithReference(const std::string& input, uint32_t startState, bool keep)
{
    NanoXML fast;
    NanoXML slow;
    std::size_t length = input.size();
    std::size_t fastEnd = fast.Parse(input.data(), keep, length, 0, startState);
    std::size_t slowEnd =
        reference::Parse(&slow, input.data(), keep, length, 0, startState, NanoXmlSourceFiles::LastIndex());
    std::string difference = reference::TreeDifference(fast, slow, true);
    if (!difference.empty())
        Fail("parser and reference differ", difference);
    if (fastEnd != slowEnd)
        Fail("parse results differ", std::to_string(fastEnd) + " vs " + std::to_string(slowEnd));
}

void CheckWriteFixedPoint(const std::string& input)
{
    NanoXML tree;
    std::size_t length = input.size();
    tree.Parse(input.data(), false, length, 0, 0);
    if (tree.name.empty())
        return;
    std::string first = tree.Serialize(0, 0, 0);
    NanoXML once;
    std::size_t firstLength = first.size();
    once.Parse(first.data(), false, firstLength, 0, 0);
    std::string second = once.Serialize(0, 0, 0);
    NanoXML twice;
    std::size_t secondLength = second.size();
    twice.Parse(second.data(), false, secondLength, 0, 0);
    std::string difference = reference::TreeDifference(once, twice, false, false);
    if (!difference.empty())
        Fail("written tree does not read back equal", difference);
    if (first != second) {
        // Only the repairs of the first write may change the bytes once.
        std::string third = twice.Serialize(0, 0, 0);
        if (third != second)
            Fail("write is not stable", second);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    CompareWithReference(input, 0, false);
    CompareWithReference(input, 10, false);
    CompareWithReference(input, 10, true);
    CheckWriteFixedPoint(input);
    NanoXML::TakeLog();
    return 0;
}
