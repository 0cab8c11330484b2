// The searches of the ARXML readers: FindReachable and FindLevelByLevel give
// what the XML layer's descendant and child searches give, on trees with
// links, cycles and deep chains, and FindEachReachable gives each tag's
// FindReachable result.
#include "arxml/ArxmlElementSearch.h"
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::vector<std::string>& Tags()
{
    static const std::vector<std::string> tags{"A", "B", "C", "D-REF", "E", "MISSING", ""};
    return tags;
}

// A tree of count elements below a root, each under a random earlier one,
// with names from Tags (text children included) and links from some
// elements to any element (cycles and link chains included).
std::vector<NanoXML*> RandomTree(NanoXML& root, std::mt19937& random, size_t count)
{
    std::vector<NanoXML*> elements{&root};
    for (size_t i = 0; i < count; ++i) {
        NanoXML* parent = elements[random() % elements.size()];
        const std::string& name = Tags()[random() % (Tags().size() - 1)];
        elements.push_back(parent->NewChild(name.c_str(), ""));
    }
    for (size_t i = 0; i < count / 4; ++i) {
        elements[random() % elements.size()]->link = elements[random() % elements.size()];
    }
    return elements;
}

// A chain of count elements, each one level below the last, whose every
// element links to the root: deeper than the walk keeps in place, and with
// many links to the same elements.
std::vector<NanoXML*> LinkedChain(NanoXML& root, size_t count)
{
    std::vector<NanoXML*> elements{&root};
    for (size_t i = 0; i < count; ++i) {
        NanoXML* element = elements.back()->NewChild(i + 1 == count ? "E" : "A", "");
        elements.back()->NewChild("D-REF", "")->link = &root;
        elements.push_back(element);
    }
    return elements;
}

// An element outside the root's tree (below island), first reached late in
// a long walk with one level of depth left, then again through a link from
// the root with enough depth to find the E below it.
std::vector<NanoXML*> DeeperRevisit(NanoXML& root, NanoXML& island)
{
    std::vector<NanoXML*> elements{&root};
    for (int i = 0; i < 70; ++i) {
        elements.push_back(root.NewChild("B", ""));
    }
    NanoXML* far = root.NewChild("A", "");
    for (int i = 0; i < 7; ++i) {
        far = far->NewChild("A", "");
    }
    NanoXML* x = island.NewChild("C", "");
    x->NewChild("C", "")->NewChild("C", "")->NewChild("C", "")->NewChild("E", "");
    far->NewChild("D-REF", "")->link = x;
    root.NewChild("D-REF", "")->link = x;
    elements.push_back(far);
    elements.push_back(x);
    return elements;
}

void ExpectSameAsDescendantSearch(const std::vector<NanoXML*>& elements, const char* what)
{
    for (size_t start = 0; start < elements.size(); ++start) {
        for (const std::string& tag : Tags()) {
            for (uint64_t depth : {uint64_t{0}, uint64_t{1}, uint64_t{3}, uint64_t{5}, uint64_t{32}}) {
                EXPECT_EQ(arxml::FindReachable(elements[start], tag, depth),
                          elements[start]->FindDescendantByAttribute(tag, "", "", depth))
                    << what << ": start " << start << ", tag \"" << tag << "\", depth " << depth;
            }
            EXPECT_EQ(arxml::FindLevelByLevel(elements[start], tag),
                      elements[start]->FindChildByAttribute(tag, "", "", 1))
                << what << ": level by level from " << start << ", tag \"" << tag << "\"";
        }
    }
}

// FindEachReachable of tag lists that overlap and repeat gives each tag's
// FindReachable result.
void ExpectEachAsItsOwnSearch(const std::vector<NanoXML*>& elements, const char* what)
{
    const std::vector<std::vector<std::string_view>> lists{
        {"A", "B", "C"}, {"D-REF", "MISSING"}, {"E", "A", "E"}, {"C", ""}, {"MISSING"}};
    for (size_t start = 0; start < elements.size(); ++start) {
        for (const std::vector<std::string_view>& tags : lists) {
            for (uint64_t depth : {uint64_t{0}, uint64_t{3}, uint64_t{32}}) {
                std::vector<const NanoXML*> found(tags.size(), elements[0]);
                arxml::FindEachReachable(elements[start], tags.data(), found.data(), tags.size(), depth);
                for (size_t i = 0; i < tags.size(); ++i) {
                    EXPECT_EQ(found[i], arxml::FindReachable(elements[start], std::string(tags[i]), depth))
                        << what << ": start " << start << ", tag \"" << tags[i] << "\" of " << tags.size()
                        << ", depth " << depth;
                }
            }
        }
    }
}

// Runs check over five random trees (from seed), a linked chain and a tree
// whose element is reached a second time with more depth; the last one is
// left in revisited for checks of its own.
void ForEachTestTree(uint32_t seed, NanoXML& revisited, NanoXML& island,
                     const std::function<void(const std::vector<NanoXML*>&, const char*)>& check)
{
    std::mt19937 random(seed);
    for (int tree = 0; tree < 5; ++tree) {
        NanoXML root("ROOT", "", 0);
        check(RandomTree(root, random, 8 + 6 * static_cast<size_t>(tree)),
              ("random tree " + std::to_string(tree)).c_str());
    }
    NanoXML root("ROOT", "", 0);
    check(LinkedChain(root, 30), "linked chain");
    check(DeeperRevisit(revisited, island), "deeper revisit");
}

TEST(ArxmlElementSearch, SearchesGiveTheXmlLayersResults)
{
    NanoXML revisited("ROOT", "", 0);
    NanoXML island("ISLAND", "", 0);
    ForEachTestTree(67, revisited, island, ExpectSameAsDescendantSearch);
    const NanoXML* e = arxml::FindReachable(&revisited, "E", 10);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->parent->name, "C");
}

TEST(ArxmlElementSearch, FindEachReachableGivesEachTagsOwnResult)
{
    NanoXML revisited("ROOT", "", 0);
    NanoXML island("ISLAND", "", 0);
    ForEachTestTree(25, revisited, island, ExpectEachAsItsOwnSearch);
}

TEST(ArxmlElementSearch, SearchesOfNullFindNothing)
{
    EXPECT_EQ(arxml::FindReachable(nullptr, "A", 3), nullptr);
    EXPECT_EQ(arxml::FindLevelByLevel(nullptr, "A"), nullptr);
    NanoXML root("A", "", 0);
    const std::string_view tags[] = {"A"};
    const NanoXML* found[] = {&root};
    arxml::FindEachReachable(nullptr, tags, found, 1, 3);
    EXPECT_EQ(found[0], nullptr);
}

} // namespace
