// The main window right after start-up, and File > New and Exit.

#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/LocalHttpServer.h"
#include "common/MainWindowTest.h"
#include "engines/Catalogue.h"

namespace {

class StartUp : public MainWindowTest
{
protected:
    // The thirteen engine choice boxes, which the start-up test checks one by one: each must be
    // empty, have no item chosen, hold items, and be hidden.
    std::vector<TComboBox *> Choices() const
    {
        return {form->Excite_Lang, form->Excite_Cat, form->Yellow_Cat, form->Shopping_Cat, form->Magellan_Lang,
                form->Magellan_Cat, form->WebCraw_Lang, form->WebCraw_Cat, form->Jayde_Cat, form->AllDeal_Cat,
                form->TotalSeek_Cat, form->MSN_Cat, form->whatUseek_Cat};
    }

    // The state of an untouched profile, expected both at start-up and after New.
    void ExpectEmptyProfileAndNoTicks() const
    {
        for (QLineEdit *e : ProfileEdits())
            EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
        EXPECT_TRUE(form->Country_ID->Text().isEmpty());
        EXPECT_TRUE(form->Country->Text().isEmpty());
        EXPECT_TRUE(form->KeyWords->Text().isEmpty());
        EXPECT_TRUE(form->Description->Text().isEmpty());
        // Engines are numbered from 1, so the loop runs from 1 to EngineCount inclusive. For each
        // engine, both the tick box and the catalogue's Selected flag must be clear.
        for (int n = 1; n <= EngineCount; ++n) {
            EXPECT_FALSE(form->EngineBox(n)->isChecked()) << n;
            EXPECT_FALSE(form->Engines[n].Selected) << n;
        }
    }
};

TEST_F(StartUp, WindowOpensInItsStartState)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tarnwick 2000"));
    EXPECT_EQ(form->PageControl1->size(), QSize(471, 354));
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet2);
    const QStringList tabs = {"Contact Info", "Site Info", "Search Engine", "Submit Now!", "Special Offers!"};
    // This is an assertion, so the loop below never asks for a tab that does not exist.
    ASSERT_EQ(form->PageControl1->count(), tabs.size());
    for (int i = 0; i < tabs.size(); ++i)
        EXPECT_EQ(form->PageControl1->tabText(i), tabs[i]);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    // Equal minimum and maximum sizes give the main window a fixed size.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    // The client area below the menu bar is 471 x 354, and the tabs fill it.
    const int menu = form->menuBar()->height();
    // The expected height is derived from the menu bar: for example, a 22-pixel menu bar gives a
    // window of 471 by 376.
    EXPECT_EQ(form->size(), QSize(471, menu + 354));
    // PageControl1's top-left corner, mapped into the window, must be (0, menu): flush left and
    // directly under the menu bar.
    EXPECT_EQ(QRect(form->PageControl1->mapTo(form.get(), QPoint(0, 0)), form->PageControl1->size()),
              QRect(0, menu, 471, 354));

    ExpectEmptyProfileAndNoTicks();
    // Both country boxes offer the same number of entries, 239 each.
    EXPECT_EQ(form->Country_ID->count(), 239);
    EXPECT_EQ(form->Country->count(), 239);
    for (TComboBox *box : Choices()) {
        EXPECT_TRUE(box->Text().isEmpty()) << box->objectName().toStdString();
        EXPECT_EQ(box->ItemIndex(), -1) << box->objectName().toStdString();
        EXPECT_GT(box->count(), 0) << box->objectName().toStdString();
        // isVisibleTo compares against the main window, so the box must be hidden inside it
        // whether or not the main window itself is shown.
        EXPECT_FALSE(box->isVisibleTo(form.get())) << box->objectName().toStdString();
    }
    EXPECT_FALSE(form->Label19->isVisibleTo(form.get()));
    EXPECT_FALSE(form->Label20->isVisibleTo(form.get()));
    EXPECT_FALSE(form->Label46->isVisibleTo(form.get()));
    EXPECT_TRUE(form->AllDeal_Code.isEmpty());

    EXPECT_FALSE(form->Save1->isEnabled());
    EXPECT_TRUE(form->SaveAs1->isEnabled());
    EXPECT_TRUE(form->SpeedButton1->isEnabled());
    // Next (SpeedButton2) and Stop (SpeedButton5) start disabled, while Submit (SpeedButton1) is
    // enabled.
    EXPECT_FALSE(form->SpeedButton2->isEnabled());
    EXPECT_FALSE(form->SpeedButton5->isEnabled());
    // Label18 names the current engine, and "none" means no run. The time labels and progress
    // start at zero.
    EXPECT_EQ(form->Label18->text(), QStringLiteral("none"));
    EXPECT_EQ(form->Label37->text(), QStringLiteral("00"));
    EXPECT_EQ(form->Label36->text(), QStringLiteral(": 00"));
    EXPECT_EQ(form->Label33->text(), QStringLiteral(": 00 "));
    EXPECT_EQ(form->Label44->text(), QStringLiteral("0 %"));
    EXPECT_EQ(form->ProgressBar1->value(), 0);

    ASSERT_NE(form->Timer1, nullptr);
    // The one-second timer runs from start-up, whether or not a run is going.
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 1000);
    EXPECT_FALSE(form->Run.Running);
    // Queue_Pos starts at 1, the number of the first engine.
    EXPECT_EQ(form->Run.Queue_Pos, 1);
    EXPECT_EQ(form->Project_File, QString());
    EXPECT_EQ(form->Start_Dir, QDir::currentPath());
    // The catalogue is built once at start-up, every flag clear.
    EXPECT_EQ(form->Engines[1].Name, QStringLiteral("Altavista"));
    // Two spot checks that the catalogue is already filled: engine 1's name and engine 32's submit
    // address.
    EXPECT_TRUE(form->Engines[32].SubmitURL.startsWith(QStringLiteral("http://")));
}

TEST_F(StartUp, CountryBoxesStartWithNoItemChosen)
{
    // The list opens on no item, and the first Down picks the first item.
    for (TComboBox *box : {form->Country_ID, form->Country}) {
        SCOPED_TRACE(box->objectName().toStdString());
        // An index of -1 means no item is chosen.
        EXPECT_EQ(box->currentIndex(), -1);
        box->lineEdit()->setFocus();
        // From index -1, Down moves to index 0: "00" in Country_ID and "United States" in Country,
        // as checked after the loop.
        QTest::keyClick(box->lineEdit(), Qt::Key_Down);
        EXPECT_EQ(box->Text(), box->itemText(0));
        EXPECT_EQ(box->ItemIndex(), 0);
    }
    EXPECT_EQ(form->Country_ID->Text(), QStringLiteral("00"));
    EXPECT_EQ(form->Country->Text(), QStringLiteral("United States"));
}

// Typed into every one of the 16 fields, with an engine's choices or the
// select-all hint showing in the group box.
TEST_F(StartUp, NewEmptiesTheProfileUnticksEveryEngineHidesThePanelAndClearsTheMark)
{
    // Each entry is one way the group box can be showing something when New runs; the same profile
    // is typed in for both.
    const struct
    {
        const char *shown;
        std::function<void()> show;
        QWidget *control;
    } panels[] = {
        {"Excite's choices", [this] { QTest::mouseClick(form->CheckBox3, Qt::LeftButton, {}, QPoint(7, 8)); },
         form->Excite_Cat},
        {"the select-all hint", [this] { QTest::mouseClick(form->Button2, Qt::LeftButton); }, form->Label46},
    };
    for (const auto &panel : panels) {
        SCOPED_TRACE(panel.shown);
        form->PageControl1->setCurrentWidget(form->TabSheet2);
        for (QLineEdit *e : ProfileEdits()) {
            // Each edit's own page is made current before typing into it, as a user would have to
            // reach it.
            form->PageControl1->setCurrentWidget(e->parentWidget());
            QTest::keyClicks(e, QStringLiteral("x"));
        }
        form->PageControl1->setCurrentWidget(form->TabSheet2);
        QTest::keyClicks(form->Country_ID->lineEdit(), QStringLiteral("UK"));
        QTest::keyClicks(form->Country->lineEdit(), QStringLiteral("Chad"));
        form->PageControl1->setCurrentWidget(form->TabSheet1);
        QTest::keyClicks(form->KeyWords, QStringLiteral("pots"));
        QTest::keyClicks(form->Description, QStringLiteral("Pots"));
        // Return inside Description adds a line break, which its text stores as "\r\n", as the
        // assertion below shows.
        QTest::keyClick(form->Description, Qt::Key_Return);
        QTest::keyClicks(form->Description, QStringLiteral("and pans"));
        form->PageControl1->setCurrentWidget(form->TabSheet3);
        // Clicks CheckBox32 near its left edge, at (7, 8), to tick an engine.
        QTest::mouseClick(form->CheckBox32, Qt::LeftButton, {}, QPoint(7, 8));
        panel.show();
        ASSERT_TRUE(panel.control->isVisible());
        for (QLineEdit *e : ProfileEdits())
            ASSERT_EQ(e->text(), QStringLiteral("x")) << e->objectName().toStdString();
        ASSERT_EQ(form->Country_ID->Text(), QStringLiteral("UK"));
        ASSERT_EQ(form->Country->Text(), QStringLiteral("Chad"));
        ASSERT_EQ(form->KeyWords->Text(), QStringLiteral("pots"));
        ASSERT_EQ(form->Description->Text(), QStringLiteral("Pots\r\nand pans"));
        // A project file and a titled window are set by hand, so that New has a name and a title
        // to clear.
        form->Project_File = QStringLiteral("/tmp/old.twk");
        form->setWindowTitle(QStringLiteral("Tarnwick 2000 - old.twk"));
        // Save1 is on after the edits, so finding it off after New shows that New turned it off.
        ASSERT_TRUE(form->Save1->isEnabled());

        form->New1->trigger();

        ExpectEmptyProfileAndNoTicks();
        EXPECT_FALSE(panel.control->isVisibleTo(form.get()));
        // Every child of GroupBox1 must be hidden, not only the panel that was shown, so no choice
        // box or hint stays in sight.
        for (QWidget *w : form->GroupBox1->findChildren<QWidget *>())
            EXPECT_FALSE(w->isVisibleTo(form.get())) << w->objectName().toStdString();
        EXPECT_FALSE(form->Save1->isEnabled());
        EXPECT_TRUE(form->Project_File.isEmpty());
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Tarnwick 2000"));
    }
}

TEST_F(StartUp, NewKeepsChoicesCodesPageAndStartDir)
{
    form->PageControl1->setCurrentWidget(form->TabSheet3);
    // Index 3 of Excite_Lang reads "French " with a trailing space, the exact text checked after
    // New.
    form->Excite_Lang->SetItemIndex(3);  // "French "
    form->AllDeal_Cat->SetItemIndex(7);
    form->AllDeal_Code = QStringLiteral("12");
    const QString startDir = form->Start_Dir;

    form->New1->trigger();

    EXPECT_EQ(form->Excite_Lang->Text(), QStringLiteral("French "));
    EXPECT_EQ(form->AllDeal_Cat->ItemIndex(), 7);
    EXPECT_EQ(form->AllDeal_Code, QStringLiteral("12"));
    // New keeps the current page; it does not move back to another tab.
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet3);
    EXPECT_EQ(form->Start_Dir, startDir);

    // Ticking Excite afterwards shows the choice made before.
    QTest::mouseClick(form->CheckBox3, Qt::LeftButton, {}, QPoint(7, 8));
    EXPECT_TRUE(form->Excite_Lang->isVisible());
    EXPECT_EQ(form->Excite_Lang->Text(), QStringLiteral("French "));
}

TEST_F(StartUp, NewOnAnUntouchedProjectChangesNothingAndSubmitThenQueuesNothing)
{
    form->New1->trigger();
    EXPECT_FALSE(form->Save1->isEnabled());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tarnwick 2000"));

    // Submit with nothing ticked queues nothing: Queue_Count is 0 and the buttons stay as they are
    // when idle.
    form->SpeedButton1->click();
    EXPECT_EQ(form->Run.Queue_Count, 0);
    EXPECT_FALSE(form->Run.Running);
    EXPECT_TRUE(form->SpeedButton1->isEnabled());
    EXPECT_FALSE(form->SpeedButton5->isEnabled());
    EXPECT_EQ(form->Label18->text(), QStringLiteral("none"));
}

// The run goes on over the engines queued at "Submit", while the boxes show
// none ticked. Its pages never answer, so it stays where the test puts it.
TEST_F(StartUp, NewDuringARunLeavesTheRunGoing)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.Listening());
    // holdAll leaves every request unanswered, so the run stays on an engine until Next or Stop.
    server.holdAll = true;
    // Every engine's host is pointed at the local server.
    form->Hosts = SameHostForAll(server.Host());
    form->PageControl1->setCurrentWidget(form->TabSheet3);
    // CheckBox1 and CheckBox4 queue Altavista and Google, which Label18 names in turn below.
    for (QCheckBox *box : {form->CheckBox1, form->CheckBox4})
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(7, 8));
    form->PageControl1->setCurrentWidget(form->TabSheet4);
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    ASSERT_TRUE(form->Run.Running);
    ASSERT_EQ(form->Label18->text(), QStringLiteral("Altavista"));

    form->New1->trigger();

    ExpectEmptyProfileAndNoTicks();
    EXPECT_TRUE(form->Run.Running);
    EXPECT_EQ(form->Label18->text(), QStringLiteral("Altavista"));
    EXPECT_FALSE(form->SpeedButton1->isEnabled());
    EXPECT_TRUE(form->SpeedButton5->isEnabled());
    EXPECT_TRUE(form->SpeedButton2->isEnabled());
    // Queue_Count stays at 2: New unticks the boxes but leaves the queue built at Submit.
    EXPECT_EQ(form->Run.Queue_Count, 2);

    // "Next" goes on to Google, queued at "Submit" and unticked since.
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(form->Label18->text(), QStringLiteral("Google"));
    EXPECT_TRUE(form->Run.Running);
    // Stop ends the run; with every request held, nothing else would end it.
    QTest::mouseClick(form->SpeedButton5, Qt::LeftButton);
    EXPECT_FALSE(form->Run.Running);
}

TEST_F(StartUp, ExitClosesTheWindowWithoutAskingAndWritesNothing)
{
    QTest::keyClicks(form->Company, QStringLiteral("unsaved"));
    // Exit with an unsaved edit must hide the window at once, with no question asked, and add
    // nothing to errors.
    form->Exit1->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
