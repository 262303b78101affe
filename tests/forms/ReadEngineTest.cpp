// The submit addresses the main window builds from its controls.

#include <QTest>
#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "engines/Catalogue.h"

namespace {

// Every control holds its own name, so a value taken from the wrong control
// shows. The window stays unshown.
class ReadEngineTest : public MainWindowTest
{
protected:
    // The flag is cleared in the constructor so it is already false when MainWindowTest::SetUp
    // runs.
    ReadEngineTest() { showWindow = false; }

    void SetUp() override
    {
        // The base SetUp runs first, so form and its controls exist before they are filled.
        MainWindowTest::SetUp();
        // Each profile edit and each of the twelve boxes gets its own objectName as text. An
        // expected fragment such as "country=Country_ID" then names the control the value came
        // from.
        for (QLineEdit *e : ProfileEdits())
            e->setText(e->objectName());
        for (TComboBox *b : {form->Country_ID, form->Country, form->Excite_Lang, form->Excite_Cat,
                             form->Magellan_Lang, form->Magellan_Cat, form->WebCraw_Lang, form->WebCraw_Cat,
                             form->Jayde_Cat, form->Yellow_Cat, form->Shopping_Cat, form->TotalSeek_Cat})
            b->SetText(b->objectName());
        // The CRLF shows how a line break is sent: the expected address carries it as "%0D%0A".
        form->KeyWords->SetText("KeyWords\r\nline2");
        form->Description->SetText("Description");
        // Full_Name and the three codes are plain fields, not controls, so they are assigned
        // directly.
        form->Full_Name = "Full_Name";
        form->AllDeal_Code = "AllDeal_Code";
        form->MSN_Code = "MSN_Code";
        form->whatUseek_Code = "whatUseek_Code";
    }
};

TEST_F(ReadEngineTest, TakesEveryValueFromItsOwnControl)
{
    // The item index plus one appears after "chk" in engine 30's address: index 4 gives "&chk5=".
    form->whatUseek_Cat->SetItemIndex(4);
    form->ReadEngine(nullptr);

    // Only the query is spelled out; the host comes from EngineHosts()[25] as the code builds it.
    const QString base = "http://" + EngineHosts()[25] + "/cgi-bin/e-board/addurl1.cgi";
    // Engine 25 is compared whole, so parameter order counts too. Each value names its source:
    // BI_Address takes Street's text, and BI_CountryCode takes Country_ID's.
    EXPECT_EQ(form->Engines[25].SubmitURL,
              base + "?Website_Title1=Title&Website_url=URL&Website_Email=Email&Website_description=Description"
                     "&key_1=KeyWords%0D%0Aline2&Classification=Yellow_Cat&BI_Name=Full_Name"
                     "&BI_CompanyName=Company&BI_Phone=Phone&BI_Fax=Fax&BI_Address=Street&BI_City=City"
                     "&BI_State=State&BI_Zip=Zip&BI_Country=Country&BI_CountryCode=Country_ID&action=Submit");
    // Three engines share the language, country, channel pattern. Each takes its own two boxes,
    // while country always comes from Country_ID.
    EXPECT_TRUE(form->Engines[3].SubmitURL.contains("&language=Excite_Lang&country=Country_ID&channel=Excite_Cat&"));
    EXPECT_TRUE(form->Engines[6].SubmitURL.contains("&language=Magellan_Lang&country=Country_ID&channel=Magellan_Cat&"));
    EXPECT_TRUE(form->Engines[18].SubmitURL.contains("&language=WebCraw_Lang&country=Country_ID&channel=WebCraw_Cat&"));
    EXPECT_TRUE(form->Engines[8].SubmitURL.contains("&cat=Jayde_Cat&"));
    EXPECT_TRUE(form->Engines[20].SubmitURL.contains("?fname=First_Name&lname=Last_Name&"));
    EXPECT_TRUE(form->Engines[26].SubmitURL.contains("&Category=Shopping_Cat&"));
    EXPECT_TRUE(form->Engines[28].SubmitURL.contains("&Category=TotalSeek_Cat&"));
    // These three values come from the code fields, not from the text of any box.
    EXPECT_TRUE(form->Engines[21].SubmitURL.contains("&CatID=AllDeal_Code&"));
    EXPECT_TRUE(form->Engines[29].SubmitURL.contains("&category=MSN_Code&"));
    EXPECT_TRUE(form->Engines[30].SubmitURL.contains("&chk5=whatUseek_Code&"));
    EXPECT_EQ(form->Engines[22].Name, DisplayName(22));
}

// What the box's list holds is what the code table describes, row for row.
TEST_F(ReadEngineTest, TypedOverWhatUseekBoxSendsKeyZeroAndKeepsTheCode)
{
    // Index 17 gives "chk18".
    form->whatUseek_Cat->SetItemIndex(17);
    form->ReadEngine(nullptr);
    EXPECT_TRUE(form->Engines[30].SubmitURL.contains("&chk18=whatUseek_Code&"));

    // The user types over the box: no item is chosen any more.
    QTest::keyClicks(form->whatUseek_Cat->lineEdit(), "x");
    // Typing clears the chosen item, so ItemIndex reports -1.
    ASSERT_EQ(form->whatUseek_Cat->ItemIndex(), -1);
    form->ReadEngine(nullptr);
    // Worked: -1 plus one gives "chk0", while the code value whatUseek_Code is still sent.
    EXPECT_TRUE(form->Engines[30].SubmitURL.contains("&chk0=whatUseek_Code&"));
}

TEST_F(ReadEngineTest, LeavesSelectedAndTheTickBoxesAlone)
{
    // Odd engines are selected and even ones are not, so a write of either value to any engine
    // would show.
    for (int n = 1; n <= EngineCount; ++n)
        form->Engines[n].Selected = (n % 2 == 1);
    // The tick box is set beforehand; ReadEngine must leave it as it finds it.
    form->CheckBox7->setChecked(true);
    form->ReadEngine(nullptr);
    for (int n = 1; n <= EngineCount; ++n)
        EXPECT_EQ(form->Engines[n].Selected, n % 2 == 1) << n;
    EXPECT_TRUE(form->CheckBox7->isChecked());
}

}  // namespace
