// The table of the pieces below a workspace's "Quarvel" element.
#include "core/WorkspacePieces.h"

#include "core/Quarvel.h"
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Holds the table to two rows in a fixed order, configurations before libraries. The lookup must
// return the address of the row inside the table, so a copy would fail, and a row missing one of
// its three functions is caught here before a caller goes through a null pointer.
TEST(WorkspacePieces, NetworkConfigurationsThenDiagnosticLibraries)
{
    const std::vector<WorkspacePiece>& pieces = WorkspacePieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_STREQ(pieces[0].elementName, "NetConfig");
    EXPECT_STREQ(pieces[0].ownerName, "network configuration");
    EXPECT_STREQ(pieces[1].elementName, "DiagnoseLib");
    EXPECT_STREQ(pieces[1].ownerName, "diagnostic library");
    for (const WorkspacePiece& piece : pieces) {
        EXPECT_EQ(FindWorkspacePiece(piece.elementName), &piece);
        EXPECT_NE(piece.write, nullptr);
        EXPECT_NE(piece.hasOwner, nullptr);
        EXPECT_NE(piece.read, nullptr);
    }
    // The lookup compares names exactly: another letter case or an empty name finds no row.
    EXPECT_EQ(FindWorkspacePiece("netconfig"), nullptr);
    EXPECT_EQ(FindWorkspacePiece(""), nullptr);
}

TEST(WorkspacePieces, EachRowWritesOneElementPerObjectOfItsKind)
{
    Quarvel root;
    root.CreateNetConfig();
    root.CreateNetConfig();
    root.CreateDiagnoseLib();
    NanoXML quarvel;
    quarvel.name = "Quarvel";
    std::string lines;
    // Running the rows in table order gives two NetConfig children and then one DiagnoseLib. The
    // same hasOwner that answers true here must turn false after Clear.
    for (const WorkspacePiece& piece : WorkspacePieces()) {
        EXPECT_TRUE(piece.hasOwner(root)) << piece.elementName;
        piece.write(root, quarvel, lines);
    }
    ASSERT_EQ(quarvel.GetChildCount(), 3u);
    EXPECT_EQ(quarvel.GetChild(0, false)->GetName(), "NetConfig");
    EXPECT_EQ(quarvel.GetChild(1, false)->GetName(), "NetConfig");
    EXPECT_EQ(quarvel.GetChild(2, false)->GetName(), "DiagnoseLib");
    EXPECT_EQ(lines, "");
    root.Clear();
    for (const WorkspacePiece& piece : WorkspacePieces()) {
        EXPECT_FALSE(piece.hasOwner(root)) << piece.elementName;
    }
}

} // namespace
