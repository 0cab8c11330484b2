// The search that descends into link targets: the same first match as a
// plain recursive search, and no exponential time when many links lead to
// the same elements.
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The search as written: this element, its children, then the same search
// one level less deep from the end of each child's link chain.
const NanoXML* SlowFind(const NanoXML* element, const std::string& name, uint64_t depth)
{
    if (element->name == name) {
        return element;
    }
    for (const NanoXML* child : element->children) {
        if (child->name == name) {
            return child;
        }
    }
    if (depth == 0) {
        return nullptr;
    }
    for (const NanoXML* child : element->children) {
        if (const NanoXML* found = SlowFind(child->GetLinkEnd(), name, depth - 1)) {
            return found;
        }
    }
    return nullptr;
}

TEST(NanoXmlLinkedSearch, SameFirstMatchAsTheRecursiveSearch)
{
    std::mt19937 random(20240611);
    for (int round = 0; round < 200; ++round) {
        // A random tree of 40 elements with a few names, and random links
        // from leaves to any element (also to ancestors: cycles).
        NanoXML root("R", "", 0);
        std::vector<NanoXML*> elements{&root};
        for (int i = 1; i < 40; ++i) {
            NanoXML* parent = elements[random() % elements.size()];
            const std::string name(1, static_cast<char>('A' + random() % 5));
            elements.push_back(parent->NewChild(name.c_str(), "", 0));
        }
        for (NanoXML* element : elements) {
            if (element->children.empty() && random() % 2 == 0) {
                element->link = elements[random() % elements.size()];
            }
        }
        for (const char* name : {"A", "E", "Z"}) {
            for (uint64_t depth : {0u, 1u, 3u, 6u}) {
                for (const NanoXML* start : {elements[0], elements[5], elements[17]}) {
                    EXPECT_EQ(start->FindDescendantByAttribute(name, "", "", depth), SlowFind(start, name, depth))
                        << "round " << round << ", " << name << ", depth " << depth;
                }
            }
        }
    }
}

TEST(NanoXmlLinkedSearch, ManyLinksToTheSameElementsCostNoExponentialTime)
{
    // Level i holds two references, both to level i + 1: 2^60 paths lead to
    // the bottom, where the wanted element sits only when placed.
    NanoXML root("R", "", 0);
    std::vector<NanoXML*> levels;
    for (int i = 0; i < 60; ++i) {
        levels.push_back(root.NewChild("LEVEL", "", 0));
    }
    for (int i = 0; i + 1 < 60; ++i) {
        levels[i]->NewChild("A-REF", "", 0)->link = levels[i + 1];
        levels[i]->NewChild("B-REF", "", 0)->link = levels[i + 1];
    }
    EXPECT_EQ(levels[0]->FindDescendantByAttribute("SYSTEM-SIGNAL", "", "", 100), nullptr);
    NanoXML* wanted = levels[59]->NewChild("SYSTEM-SIGNAL", "", 0);
    EXPECT_EQ(levels[0]->FindDescendantByAttribute("SYSTEM-SIGNAL", "", "", 100), wanted);
    EXPECT_EQ(levels[0]->FindDescendantByAttribute("SYSTEM-SIGNAL", "", "", 58), nullptr);
    EXPECT_EQ(levels[0]->FindDescendantByAttribute("SYSTEM-SIGNAL", "", "", 59), wanted);
}

} // namespace
