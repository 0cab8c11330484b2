// The DBC and LDF forms a database makes of itself through the format table.
#include "netmodel/NetDataBase.h"

#include "dbc/NetConfigDbcFile.h"
#include "netmodel/NetFileFormats.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts the calls of both conversion functions. It lives at file scope because they are plain
// functions and have no object to hold state.
int formsMade = 0;

std::unique_ptr<INetFile> MakeDbcForm(NetDataBase&)
{
    ++formsMade;
    return std::make_unique<NetConfigDbcFile>();
}

// An LDF conversion that answers with a DBC file.
std::unique_ptr<INetFile> MakeWrongForm(NetDataBase&)
{
    ++formsMade;
    return std::make_unique<NetConfigDbcFile>();
}

class NetDataBaseForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counter outlasts each fixture object, so it must go back to zero before every test.
        formsMade = 0;
        NetFileFormat dbc;
        dbc.type = NetFileType::Dbc;
        dbc.protocol = NetProtocol::Can;
        dbc.fromNet = &MakeDbcForm;
        NetFileFormat ldf;
        ldf.type = NetFileType::Ldf;
        ldf.protocol = NetProtocol::Lin;
        ldf.fromNet = &MakeWrongForm;
        formats = NetFileFormats{dbc, ldf};
    }

    NetFileFormats formats;
};

TEST_F(NetDataBaseForms, FirstAskConvertsLaterAsksGetTheSameForm)
{
    NetDataBase can(&formats);
    can.SetProtocol(NetProtocol::Can);
    can.SetFromArxml();
    INetConfigDbcFile* form = can.GetDbcFile();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(can.GetDbcFile(), form);
    // Two asks but one conversion: the second answer came from the form already held.
    EXPECT_EQ(formsMade, 1);
    EXPECT_EQ(can.GetLdfFile(), nullptr);
    // The form belongs to the database: Clear releases it (leak-checked).
    can.Clear();
    // Clear also resets the protocol, so a later ask has no CAN network to convert and gives null.
    EXPECT_EQ(can.GetDbcFile(), nullptr);
}

TEST_F(NetDataBaseForms, OtherProtocolsConvertNothing)
{
    NetDataBase lin(&formats);
    lin.SetProtocol(NetProtocol::Lin);
    EXPECT_EQ(lin.GetDbcFile(), nullptr);
    // A conversion that gives a file of another kind is not taken.
    EXPECT_EQ(lin.GetLdfFile(), nullptr);
    // The one call is the LDF conversion. The DBC ask on a LIN network never reached MakeDbcForm.
    EXPECT_EQ(formsMade, 1);
    NetDataBase ethernet(&formats);
    ethernet.SetProtocol(NetProtocol::Ethernet);
    EXPECT_EQ(ethernet.GetDbcFile(), nullptr);
    EXPECT_FALSE(ethernet.Save("/nonexistent/x.dbc"));
    EXPECT_EQ(formsMade, 1);
}

TEST_F(NetDataBaseForms, SaveConvertsWithoutKeeping)
{
    NetDataBase can(&formats);
    can.SetProtocol(NetProtocol::Can);
    // Only the conversion matters here, so the result is not looked at.
    can.Save("/nonexistent/x.dbc");
    EXPECT_EQ(formsMade, 1);
    can.GetDbcFile();
    // One conversion for the save and one for the getter: the save did not leave its form behind
    // for later asks.
    EXPECT_EQ(formsMade, 2);
}

TEST_F(NetDataBaseForms, AFileOfTheSourceIsNeitherConvertedNorOwned)
{
    // Declared outside the inner block so that it outlives the database; reading its version
    // afterwards shows that the database did not destroy it.
    NetConfigDbcFile source;
    {
        NetDataBase can(&formats);
        can.SetProtocol(NetProtocol::Can);
        can.SetSourceFile(&source);
        EXPECT_EQ(can.GetDbcFile(), &source);
        EXPECT_EQ(formsMade, 0);
    }
    EXPECT_STREQ(source.GetVersion(), "1.57");
}

} // namespace
