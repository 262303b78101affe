// The "Search Engine" tab driven with real mouse and keyboard events: the
// category panel, ticking, Select All / Unselect All and the category codes.

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "common/HintWalks.h"
#include "common/MainWindowTest.h"

namespace {

// A point on the tick itself, inside the clickable part of any box.
const QPoint OnTick(7, 8);

// Fixture for the search engine tab. Box(n) and Engines[n] both count engines from 1, and Ticks
// and Flags put engine n at index n - 1, so the two vectors compare directly.
class SearchEngineTab : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Each test starts on TabSheet3, the page that holds the engine boxes and GroupBox1.
        form->PageControl1->setCurrentWidget(form->TabSheet3);
    }

    QCheckBox *Box(int n) const { return form->EngineBox(n); }

    // Press and release land on the same point of the tick, so the click is complete.
    void Click(int n) { QTest::mouseClick(Box(n), Qt::LeftButton, {}, OnTick); }

    // Names of the controls the group box shows, in the layout's order.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> names;
        // Only direct children are listed, in the group box's own child order. isVisibleTo judges
        // each child against the group box, so the list does not depend on whether the window is
        // shown.
        for (QWidget *w : form->GroupBox1->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisibleTo(form->GroupBox1))
                names.push_back(w->objectName().toStdString());
        return names;
    }

    std::vector<bool> Ticks() const
    {
        std::vector<bool> ticks;
        for (int n = 1; n <= EngineCount; ++n)
            ticks.push_back(Box(n)->isChecked());
        return ticks;
    }

    std::vector<bool> Flags() const
    {
        std::vector<bool> flags;
        for (int n = 1; n <= EngineCount; ++n)
            flags.push_back(form->Engines[n].Selected);
        return flags;
    }

    // Moves the real pointer onto the widget. It starts from outside the
    // window, since a pointer already at that spot would raise no move.
    void PointAt(QWidget *widget, QPoint at)
    {
        QCursor::setPos(QPoint(5000, 5000));
        QTest::mouseMove(widget, at);
    }
};

// ---- The category panel -------------------------------------------------------

struct ChoicesRow
{
    // Engine number, as used by Box and Engines.
    int engine;
    // The object names are looked up with findChild in GroupBox1.
    const char *language;  // nullptr: no language box
    const char *category;
    // Expected text of Label20 while this engine's choices are shown.
    const char *caption;
};

// Ten engines have choices, and four of them also have a language box. Every engine missing here
// should show nothing, and Select All should tick it.
const ChoicesRow ChoiceRows[] = {
    {3, "Excite_Lang", "Excite_Cat", "Category"},
    {6, "Magellan_Lang", "Magellan_Cat", "Category"},
    {8, nullptr, "Jayde_Cat", "Category"},
    {18, "WebCraw_Lang", "WebCraw_Cat", "Category"},
    {21, nullptr, "AllDeal_Cat", "Category"},
    {25, nullptr, "Yellow_Cat", "Business Classification"},
    {26, nullptr, "Shopping_Cat", "Category"},
    {28, nullptr, "TotalSeek_Cat", "Category"},
    {29, nullptr, "MSN_Cat", "Category"},
    {30, nullptr, "whatUseek_Cat", "Category"},
};

// Linear search. It returns nullptr for an engine without choices, and tests use that both to skip
// engines and as the expected Select All tick.
const ChoicesRow *RowOf(int engine)
{
    for (const ChoicesRow &row : ChoiceRows)
        if (row.engine == engine)
            return &row;
    return nullptr;
}

TEST_F(SearchEngineTab, ShowChoicesPlacesAndCaptionsEachEnginesControls)
{
    // Start from the widest picture, so every row must move and re-caption.
    form->Show_Choices(25);
    for (const ChoicesRow &row : ChoiceRows) {
        SCOPED_TRACE(row.engine);
        // Hide_All clears the panel, so only this row's controls can be visible.
        form->Hide_All(nullptr);
        form->Show_Choices(row.engine);

        std::vector<std::string> expected;
        if (row.language)
            expected = {"Label19", "Label20", row.language, row.category};
        else
            expected = {"Label20", row.category};
        std::vector<std::string> shown = Shown();
        // Both lists are sorted, so only which controls are shown is compared, not their child
        // order.
        std::sort(shown.begin(), shown.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);

        // Worked: engine 3 has a language box, so Label19 and the language box sit at x 16 and the
        // category moves to 176. For engine 8 the category takes x 16 itself.
        const int categoryLeft = row.language ? 176 : 16;
        EXPECT_EQ(form->Label20->pos(), QPoint(categoryLeft, 16));
        EXPECT_EQ(form->Label20->text(), QString::fromLatin1(row.caption));
        // The label must be at least as wide as its caption in its own font, so no caption is
        // clipped.
        EXPECT_GE(form->Label20->width(), QFontMetrics(form->Label20->font()).horizontalAdvance(row.caption));
        auto *category = form->GroupBox1->findChild<TComboBox *>(row.category);
        EXPECT_EQ(category->pos(), QPoint(categoryLeft, 32));
        if (row.language) {
            EXPECT_EQ(form->Label19->pos(), QPoint(16, 16));
            EXPECT_EQ(form->Label19->text(), QStringLiteral("Language"));
            EXPECT_EQ(form->GroupBox1->findChild<TComboBox *>(row.language)->pos(), QPoint(16, 32));
        }
    }

    // The 22 engines without choices show nothing.
    for (int n = 1; n <= EngineCount; ++n) {
        // 32 engines minus the 10 rows leaves the 22 checked here.
        if (RowOf(n))
            continue;
        form->Hide_All(nullptr);
        form->Show_Choices(n);
        EXPECT_TRUE(Shown().empty()) << n;
    }
}

TEST_F(SearchEngineTab, HideAllHidesTheSixteenAndChangesNothingElse)
{
    // Non-default text, item, panel and hint are set up first, so any reset by Hide_All would show
    // in the snapshot.
    form->Jayde_Cat->SetItemIndex(22);
    form->Excite_Lang->SetText(QStringLiteral("Klingon"));
    form->Show_Choices(3);
    form->Label46->show();

    struct State
    {
        // Text is left empty for widgets that are neither a box nor a label, and item stays -1 for
        // non-boxes.
        QString text;
        int item;
        QRect place;
    };
    auto snapshot = [this] {
        std::map<QString, State> states;
        for (QWidget *w : form->GroupBox1->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            State s{QString(), -1, w->geometry()};
            // Boxes record text, item and place; labels record text; any other widget records its
            // place only.
            if (auto *box = qobject_cast<TComboBox *>(w))
                s = {box->Text(), box->ItemIndex(), w->geometry()};
            else if (auto *label = qobject_cast<QLabel *>(w))
                s.text = label->text();
            states[w->objectName()] = s;
        }
        return states;
    };
    const auto before = snapshot();
    // The group box has exactly 16 direct children: four labels, including the hint Label46, and
    // twelve boxes.
    ASSERT_EQ(before.size(), 16u);

    form->Hide_All(nullptr);
    EXPECT_TRUE(Shown().empty());
    // A second call on an already empty panel must also leave everything as it was.
    form->Hide_All(nullptr);
    EXPECT_TRUE(Shown().empty());

    const auto after = snapshot();
    for (const auto &[name, was] : before) {
        SCOPED_TRACE(name.toStdString());
        // at() throws if a widget disappeared, so a lost child fails the test as well.
        EXPECT_EQ(after.at(name).text, was.text);
        EXPECT_EQ(after.at(name).item, was.item);
        EXPECT_EQ(after.at(name).place, was.place);
    }
}

TEST_F(SearchEngineTab, AnotherEnginesChoicesReplaceTheShownOnesAndKeepTheirTexts)
{
    form->Jayde_Cat->SetItemIndex(22);  // "Law"
    Click(8);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Label20", "Jayde_Cat"}));

    // Engine 3's choices replace engine 8's, and Label20 moves to 176 because engine 3 has a
    // language box.
    Click(3);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Label19", "Label20", "Excite_Lang", "Excite_Cat"}));
    EXPECT_EQ(form->Label20->pos(), QPoint(176, 16));
    EXPECT_EQ(form->Jayde_Cat->Text(), QStringLiteral("Law"));

    Click(8);  // unticks Jayde Online: the panel empties
    EXPECT_TRUE(Shown().empty());
    Click(8);
    // Re-ticking shows the box with the item and text it had before, and Label20 returns to x 16.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Label20", "Jayde_Cat"}));
    EXPECT_EQ(form->Label20->pos(), QPoint(16, 16));
    EXPECT_EQ(form->Jayde_Cat->Text(), QStringLiteral("Law"));
    EXPECT_EQ(form->Jayde_Cat->ItemIndex(), 22);
}

TEST_F(SearchEngineTab, TheUsersTabChangeEmptiesThePanelTheProgramsDoesNot)
{
    QTabBar *tabs = form->PageControl1->tabBar();
    const int searchTab = form->PageControl1->indexOf(form->TabSheet3);

    // From code: the choices stay.
    Click(3);
    // A program switch away and back through setCurrentWidget and setCurrentIndex keeps the four
    // choices.
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    form->PageControl1->setCurrentIndex(searchTab);
    EXPECT_EQ(Shown().size(), 4u);

    // A click on the tab already open is no change.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(searchTab).center());
    EXPECT_EQ(Shown().size(), 4u);

    // Mouse: away and back.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_TRUE(Shown().empty());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(searchTab).center());
    EXPECT_TRUE(Shown().empty());

    // Keyboard on the tab bar.
    form->Button2->click();
    ASSERT_TRUE(form->Label46->isVisible());
    QTest::keyClick(tabs, Qt::Key_Right);
    EXPECT_EQ(form->PageControl1->currentIndex(), searchTab + 1);
    // isVisibleTo is used because the page itself is hidden after the switch; it reports the
    // label's own hidden state.
    EXPECT_FALSE(form->Label46->isVisibleTo(form->GroupBox1));

    // Ctrl+Tab from a control on the page.
    form->PageControl1->setCurrentIndex(searchTab);
    Click(6);
    ASSERT_EQ(Shown().size(), 4u);
    // Ctrl+Tab sent to box 6 changes the tab like a user switch, so the panel empties.
    QTest::keyClick(Box(6), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form->PageControl1->currentIndex(), searchTab + 1);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(SearchEngineTab, PointerOverTheGroupBoxHidesTheHintOverTheHintItDoesNot)
{
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    ASSERT_TRUE(form->Label46->isVisible());

    // Two moves over the hint itself leave it shown.
    PointAt(form->Label46, QPoint(100, 20));
    PointAt(form->Label46, QPoint(300, 30));
    EXPECT_TRUE(form->Label46->isVisible());

    PointAt(form->GroupBox1, QPoint(8, 40));  // left of the hint, inside the frame
    EXPECT_FALSE(form->Label46->isVisible());

    // The choices of an engine stay when the pointer crosses the group box.
    Click(3);
    // Crossing the group box hides only the hint, never an engine's choices.
    PointAt(form->GroupBox1, QPoint(300, 8));
    EXPECT_EQ(Shown().size(), 4u);
}

TEST_F(SearchEngineTab, HintAndCaptionsReadAsStoredAndFit)
{
    // Three lines; the runs of blanks and the blank ending lines one and two belong to it.
    EXPECT_EQ(form->Label46->text(),
              QStringLiteral("Not All search engine can be selected by the \"select all\" button. Some search  engine \n"
                             "require  you  to  pick a category.   Please  select it  once  and  Tarnwick  will \n"
                             "remember your answer for next time use."));

    for (int n = 1; n <= EngineCount; ++n) {
        // Every caption must have text and fit its box by the box's size hint.
        EXPECT_FALSE(Box(n)->text().trimmed().isEmpty()) << n;
        EXPECT_LE(Box(n)->sizeHint().width(), Box(n)->width()) << Box(n)->text().toStdString();
    }
    // Two of these captions end in a blank, which is part of the expected text.
    EXPECT_EQ(Box(21)->text(), QStringLiteral("AllDeal.com "));
    EXPECT_EQ(Box(22)->text(), QStringLiteral("iWon.com"));
    EXPECT_EQ(Box(24)->text(), QStringLiteral("WhatsNew.com "));
    EXPECT_EQ(Box(32)->text(), QStringLiteral("Go.com"));

    // 16 pixels inside the group box's left and top edges, 9 and 10 inside
    // its right and bottom edges; the three lines unclipped there, in the
    // window's font set no larger.
    EXPECT_EQ(form->GroupBox1->geometry(), QRect(16, 244, 433, 65));
    // Worked: width 408 is 433 - 16 - 9, and height 39 is 65 - 16 - 10.
    EXPECT_EQ(form->Label46->geometry(), QRect(16, 16, 408, 39));
    EXPECT_LE(form->Label46->sizeHint().width(), 408);
    EXPECT_LE(form->Label46->sizeHint().height(), 39);
    const QFont hint = form->Label46->font();
    // Same family and pixel size as the window, with letter spacing no wider than normal.
    EXPECT_EQ(hint.family(), form->font().family());
    EXPECT_EQ(hint.pixelSize(), form->font().pixelSize());
    EXPECT_LE(hint.letterSpacing(), 0);
}

// The pointer reaches the hint only across the group box's own surface: in
// steps of 5 pixels, from any side and any starting offset, the hint is gone
// by the time the pointer is over it.
TEST_F(SearchEngineTab, TheHintHidesAtTheFirstMoveOverTheGroupBoxFromEverySide)
{
    // The hint is a direct child of the group box, so both rectangles are in group-box
    // coordinates, as the walk points are.
    const QRect box = form->GroupBox1->rect();
    const QRect hint = form->Label46->geometry();
    // Offsets 0 to 4 cover every phase of the 5-pixel steps.
    for (int offset = 0; offset < 5; ++offset) {
        for (const HintWalk &walk : HintWalks(box, hint, offset)) {
            SCOPED_TRACE(walk.name);
            // Button2 shows the hint again before each walk.
            QTest::mouseClick(form->Button2, Qt::LeftButton);
            ASSERT_TRUE(form->Label46->isVisible());
            PointAt(form->GroupBox1, walk.points.front());
            ASSERT_TRUE(form->Label46->isVisible()) << "the walk starts outside the group box";
            for (const QPoint &at : walk.points) {
                QTest::mouseMove(form->GroupBox1, at);
                // Only points on the group box's own surface outside the hint are checked; at each
                // one the hint must already be gone.
                if (box.contains(at) && !hint.contains(at)) {
                    EXPECT_FALSE(form->Label46->isVisible()) << "over the group box at " << at.x() << "," << at.y();
                }
            }
            EXPECT_FALSE(form->Label46->isVisible()) << "over the hint";
        }
    }
}

// ---- Ticking ------------------------------------------------------------------

TEST_F(SearchEngineTab, RightAndMiddlePressesChangeNothing)
{
    // Engine 8's panel is shown and Save1 is disabled, so any change from another button would
    // appear.
    Click(8);
    form->Save1->setEnabled(false);
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        // Engines 3, 8 and 1 cover an unticked box with choices, a ticked box with choices, and a
        // box without choices.
        for (int n : {3, 8, 1}) {
            SCOPED_TRACE(n);
            const auto ticks = Ticks();
            QTest::mouseClick(Box(n), button, {}, OnTick);
            EXPECT_EQ(Ticks(), ticks);
            // The flags are compared with the tick snapshot, so they must still mirror the boxes.
            EXPECT_EQ(Flags(), ticks);
            EXPECT_FALSE(form->Save1->isEnabled());
            EXPECT_EQ(Shown(), (std::vector<std::string>{"Label20", "Jayde_Cat"}));
        }
    }
}

TEST_F(SearchEngineTab, ClickTicksExciteAndShowsItsChoicesSecondClickUnticks)
{
    // Save1 starts disabled; its being enabled is how an unsaved change shows.
    ASSERT_FALSE(form->Save1->isEnabled());
    Click(3);
    EXPECT_TRUE(Box(3)->isChecked());
    EXPECT_TRUE(form->Engines[3].Selected);
    EXPECT_TRUE(form->Save1->isEnabled());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Label19", "Label20", "Excite_Lang", "Excite_Cat"}));
    EXPECT_EQ(form->Label19->text(), QStringLiteral("Language"));
    EXPECT_EQ(form->Label20->text(), QStringLiteral("Category"));

    // Save1 is disabled again, so the second click's own change can be seen.
    form->Save1->setEnabled(false);
    Click(3);
    EXPECT_FALSE(Box(3)->isChecked());
    EXPECT_FALSE(form->Engines[3].Selected);
    EXPECT_TRUE(form->Save1->isEnabled());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(SearchEngineTab, ClickOnTheBlankRightOfTheCaptionTicksTheBoxToo)
{
    // The boxes are wider than their captions; the whole box reacts, so the
    // choices shown never belong to an engine left unticked.
    QCheckBox *box = Box(3);
    // Worked: a point 3 pixels in from the right edge, at half height, is blank space past the
    // caption.
    const QPoint blank(box->width() - 3, box->height() / 2);
    QTest::mouseClick(box, Qt::LeftButton, {}, blank);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(form->Engines[3].Selected);
    EXPECT_TRUE(form->Excite_Lang->isVisible());
}

TEST_F(SearchEngineTab, EveryBoxDrivesItsOwnEnginesFlag)
{
    std::vector<bool> expected(EngineCount, false);
    for (int n = 1; n <= EngineCount; ++n) {
        // Boxes are ticked in ascending order and unticked in descending order, with the expected
        // vector updated one entry at a time. ASSERT stops at the first box that moves the wrong
        // flag.
        Click(n);
        expected[n - 1] = true;
        ASSERT_EQ(Flags(), expected) << "after a click on box " << n;
    }
    for (int n = EngineCount; n >= 1; --n) {
        Click(n);
        expected[n - 1] = false;
        ASSERT_EQ(Flags(), expected) << "after the second click on box " << n;
    }
    EXPECT_EQ(Ticks(), expected);
}

TEST_F(SearchEngineTab, PressReleasedAwayTogglesNothingButStillActs)
{
    QTest::mousePress(Box(3), Qt::LeftButton, {}, OnTick);
    // The release lands 40 pixels past the box's right edge, so the box does not toggle. Save1 and
    // the panel still react, showing engine 3's choices.
    QTest::mouseRelease(Box(3), Qt::LeftButton, {}, QPoint(Box(3)->width() + 40, 8));
    EXPECT_FALSE(Box(3)->isChecked());
    EXPECT_FALSE(form->Engines[3].Selected);
    EXPECT_TRUE(form->Save1->isEnabled());
    EXPECT_EQ(Shown().size(), 4u);

    // The same on a ticked box: it stays ticked, the panel empties.
    Click(8);
    QTest::mousePress(Box(8), Qt::LeftButton, {}, OnTick);
    // The release is 30 pixels above the box. It stays ticked, but the press still empties the
    // panel.
    QTest::mouseRelease(Box(8), Qt::LeftButton, {}, QPoint(8, -30));
    EXPECT_TRUE(Box(8)->isChecked());
    EXPECT_TRUE(form->Engines[8].Selected);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(SearchEngineTab, DoubleClickEndsWhereItBegan)
{
    for (bool ticked : {false, true}) {
        SCOPED_TRACE(ticked);
        // Click is called only if the box is not already in the state under test.
        if (Box(3)->isChecked() != ticked)
            Click(3);
        form->Save1->setEnabled(false);
        // What a double-click delivers: press, release, double-click press, release.
        QTest::mousePress(Box(3), Qt::LeftButton, {}, OnTick);
        QTest::mouseRelease(Box(3), Qt::LeftButton, {}, OnTick);
        QTest::mouseDClick(Box(3), Qt::LeftButton, {}, OnTick);
        QTest::mouseRelease(Box(3), Qt::LeftButton, {}, OnTick);
        EXPECT_EQ(Box(3)->isChecked(), ticked);
        EXPECT_EQ(form->Engines[3].Selected, ticked);
        EXPECT_TRUE(form->Save1->isEnabled());
        // The second press found the box as the first release left it.
        EXPECT_EQ(Shown().size(), ticked ? 4u : 0u);
    }
}

TEST_F(SearchEngineTab, SpaceBarTogglesBoxAndFlagLikeALeftPress)
{
    // Key events need the window to be active and the box to have focus; SafetyNetMs bounds the
    // wait.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), SafetyNetMs));
    Box(29)->setFocus();
    ASSERT_TRUE(Box(29)->hasFocus());

    QTest::keyClick(Box(29), Qt::Key_Space);
    EXPECT_TRUE(Box(29)->isChecked());
    EXPECT_TRUE(form->Engines[29].Selected);
    EXPECT_TRUE(form->Save1->isEnabled());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Label20", "MSN_Cat"}));

    form->Save1->setEnabled(false);
    QTest::keyClick(Box(29), Qt::Key_Space);
    EXPECT_FALSE(Box(29)->isChecked());
    EXPECT_FALSE(form->Engines[29].Selected);
    EXPECT_TRUE(form->Save1->isEnabled());
    EXPECT_TRUE(Shown().empty());

    // Other keys leave box, flag and panel alone.
    form->Save1->setEnabled(false);
    // An ordinary letter key must not toggle the box or mark a change.
    QTest::keyClick(Box(29), Qt::Key_A);
    EXPECT_FALSE(form->Engines[29].Selected);
    EXPECT_FALSE(form->Save1->isEnabled());
}

TEST_F(SearchEngineTab, ClickOnAnEngineWithoutChoicesHidesTheHint)
{
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    ASSERT_TRUE(form->Label46->isVisible());
    Click(1);  // unticks Altavista, which Select All ticked
    EXPECT_FALSE(form->Engines[1].Selected);
    // The panel and the hint are both hidden, since Shown lists no child at all.
    EXPECT_TRUE(Shown().empty());
}

// ---- Select All and Unselect All -------------------------------------------------

struct SelectAllCase
{
    const char *name;
    int engine;
    // Texts for the engine's boxes, language first; nullptr leaves a box empty.
    const char *language;
    const char *category;
    // Keys are sent into the box's line edit instead of calling SetText.
    bool typed;  // the category text is typed by the user instead of set
    // Expected tick on the case's engine after Select All.
    bool ticks;
};

// Select All ticks an engine with choices only when each of its boxes holds text. A single blank
// counts, and typed text counts like set text.
const SelectAllCase SelectAllCases[] = {
    {"Excite empty", 3, nullptr, nullptr, false, false},
    {"Excite both filled", 3, "English", "Games", false, true},
    {"Excite language only", 3, "English", nullptr, false, false},
    {"Excite category only", 3, nullptr, "Games", false, false},
    {"Excite single blanks", 3, " ", " ", false, true},
    {"Magellan both filled", 6, "French ", "Autos ", false, true},
    {"Magellan category only", 6, nullptr, "Autos ", false, false},
    {"Web Crawler typed category", 18, "Dutch", "Ferrets", true, true},
    {"Web Crawler language only", 18, "Dutch", nullptr, false, false},
    {"Jayde empty", 8, nullptr, nullptr, false, false},
    {"Jayde single blank", 8, nullptr, " ", false, true},
    {"AllDeal filled", 21, nullptr, "Regional", false, true},
    {"AllDeal empty", 21, nullptr, nullptr, false, false},
    {"Yellow Pages typed", 25, nullptr, "Plumbers", true, true},
    {"Worldshopping filled", 26, nullptr, "Pets", false, true},
    {"Total SEEK filled", 28, nullptr, "Sports/Tenn", false, true},
    {"MSN empty", 29, nullptr, nullptr, false, false},
    {"MSN typed", 29, nullptr, "Gardening", true, true},
    {"whatUseek single blank", 30, nullptr, " ", false, true},
    {"whatUseek empty", 30, nullptr, nullptr, false, false},
};

TEST_F(SearchEngineTab, SelectAllTicksAnEngineWithChoicesOnlyWhenItsBoxesShowText)
{
    for (const SelectAllCase &c : SelectAllCases) {
        SCOPED_TRACE(c.name);
        // Button1 unticks everything, and each box is reset to item -1, so only this case's texts
        // are in play.
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        for (TComboBox *box : form->GroupBox1->findChildren<TComboBox *>())
            box->SetItemIndex(-1);
        const ChoicesRow *row = RowOf(c.engine);
        ASSERT_NE(row, nullptr);
        auto *language = row->language ? form->GroupBox1->findChild<TComboBox *>(row->language) : nullptr;
        auto *category = form->GroupBox1->findChild<TComboBox *>(row->category);
        if (c.language)
            language->SetText(QString::fromLatin1(c.language));
        if (c.category && c.typed)
            QTest::keyClicks(category->lineEdit(), QString::fromLatin1(c.category));
        else if (c.category)
            category->SetText(QString::fromLatin1(c.category));
        // The texts are recorded to prove Select All leaves them untouched.
        const QString languageBefore = language ? language->Text() : QString();
        const QString categoryBefore = category->Text();

        QTest::mouseClick(form->Button2, Qt::LeftButton);

        for (int n = 1; n <= EngineCount; ++n) {
            // Worked for "Excite language only": engine 3 stays unticked, engine 1 is ticked
            // because it has no row, and engine 6 stays unticked because its boxes are empty.
            const bool expected = n == c.engine ? c.ticks : RowOf(n) == nullptr;
            EXPECT_EQ(Box(n)->isChecked(), expected) << "engine " << n;
            EXPECT_EQ(form->Engines[n].Selected, expected) << "engine " << n;
        }
        EXPECT_EQ(category->Text(), categoryBefore);
        if (language) {
            EXPECT_EQ(language->Text(), languageBefore);
        }
        EXPECT_TRUE(form->Label46->isVisible());
        // After Select All the hint is the only child the group box shows.
        EXPECT_EQ(Shown(), std::vector<std::string>{"Label46"});
    }
}

TEST_F(SearchEngineTab, SelectAllNeverUnticks)
{
    Click(3);  // ticked with empty choices
    form->AllDeal_Code = QStringLiteral("12");  // a code alone, with an empty box, is no text
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    EXPECT_TRUE(Box(3)->isChecked());
    EXPECT_TRUE(form->Engines[3].Selected);
    // Engine 21's box is empty, so a stored code alone does not let Select All tick it.
    EXPECT_FALSE(Box(21)->isChecked());
    EXPECT_FALSE(form->Engines[21].Selected);
}

TEST_F(SearchEngineTab, BothButtonsMarkTheProjectChangedEvenWhenNothingChanges)
{
    ASSERT_FALSE(form->Save1->isEnabled());
    QTest::mouseClick(form->Button1, Qt::LeftButton);  // nothing was ticked
    EXPECT_TRUE(form->Save1->isEnabled());
    EXPECT_EQ(Flags(), std::vector<bool>(EngineCount, false));

    QTest::mouseClick(form->Button2, Qt::LeftButton);
    const auto ticks = Ticks();
    form->Save1->setEnabled(false);
    // The pointer hides the hint, so the second Button2 press must show it again.
    PointAt(form->GroupBox1, QPoint(8, 40));
    ASSERT_FALSE(form->Label46->isVisible());
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    EXPECT_TRUE(form->Save1->isEnabled());
    EXPECT_TRUE(form->Label46->isVisible());
    EXPECT_EQ(Ticks(), ticks);
    EXPECT_EQ(Flags(), ticks);
}

TEST_F(SearchEngineTab, UnselectAllUnticksEverythingAndHidesHintAndPanel)
{
    form->Excite_Lang->SetText(QStringLiteral("English"));
    form->Excite_Cat->SetText(QStringLiteral("Games"));
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    ASSERT_TRUE(form->Engines[3].Selected);
    ASSERT_TRUE(form->Label46->isVisible());

    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_EQ(Ticks(), std::vector<bool>(EngineCount, false));
    EXPECT_EQ(Flags(), std::vector<bool>(EngineCount, false));
    EXPECT_TRUE(Shown().empty());

    // Unselect All also empties a panel opened by a click, and it keeps Excite_Cat's text.
    Click(6);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(form->Excite_Cat->Text(), QStringLiteral("Games"));
}

// ---- Category codes -----------------------------------------------------------

struct CodeCase
{
    int engine;
    const char *box;
    int item;
    // A pointer to a TForm1 member, so one table covers all three code fields.
    QString TForm1::*code;
    const char *expected;
};

TEST_F(SearchEngineTab, ChoosingAnItemSetsItsEnginesCode)
{
    // Six picks, two per box. Engines 21 and 29 end on their second pick, which the checks after
    // the loop read back.
    const CodeCase cases[] = {
        {21, "AllDeal_Cat", 0, &TForm1::AllDeal_Code, "3"},      {21, "AllDeal_Cat", 11, &TForm1::AllDeal_Code, "38"},
        {29, "MSN_Cat", 14, &TForm1::MSN_Code, "1266052"},       {29, "MSN_Cat", 68, &TForm1::MSN_Code, "1129424"},
        {30, "whatUseek_Cat", 17, &TForm1::whatUseek_Code, "363"}, {30, "whatUseek_Cat", 0, &TForm1::whatUseek_Code, "15"},
    };
    for (const CodeCase &c : cases) {
        SCOPED_TRACE(c.box + std::to_string(c.item));
        // Unselect All first, then Save1 is disabled again after the click, so only the choice
        // itself could enable it.
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        form->Save1->setEnabled(false);
        Click(c.engine);  // shows the box
        form->Save1->setEnabled(false);
        auto *box = form->GroupBox1->findChild<TComboBox *>(c.box);
        Choose(box, c.item);
        // The code field is read through the member pointer.
        EXPECT_EQ(form.get()->*c.code, QString::fromLatin1(c.expected));
        EXPECT_FALSE(form->Save1->isEnabled());  // a choice is no unsaved change
        EXPECT_TRUE(box->isVisible());
        EXPECT_TRUE(form->Engines[c.engine].Selected);
    }
    // After the loop, each field holds its box's last pick.
    EXPECT_EQ(form->AllDeal_Code, QStringLiteral("38"));
    EXPECT_EQ(form->MSN_Code, QStringLiteral("1129424"));
}

TEST_F(SearchEngineTab, WhatUseeksChoiceReachesItsAddress)
{
    Click(30);
    Choose(form->whatUseek_Cat, 17);
    // Item 17 maps to code "363" and is sent as "chk18".
    ASSERT_EQ(form->whatUseek_Code, QStringLiteral("363"));
    form->ReadEngine(form.get());
    EXPECT_TRUE(form->Engines[30].SubmitURL.contains(QStringLiteral("&chk18=363"))) << form->Engines[30].SubmitURL.toStdString();
}

TEST_F(SearchEngineTab, TypingOverAChosenItemKeepsTheCode)
{
    Click(21);
    Choose(form->AllDeal_Cat, 9);  // "Shopping"
    ASSERT_EQ(form->AllDeal_Code, QStringLiteral("16"));
    form->Save1->setEnabled(false);

    // Typing after a pick clears the item index, keeps the earlier code and marks no change.
    QTest::keyClicks(form->AllDeal_Cat->lineEdit(), QStringLiteral(" and more"));
    EXPECT_EQ(form->AllDeal_Cat->ItemIndex(), -1);
    EXPECT_EQ(form->AllDeal_Cat->Text(), QStringLiteral("Shopping and more"));
    EXPECT_EQ(form->AllDeal_Code, QStringLiteral("16"));
    EXPECT_FALSE(form->Save1->isEnabled());

    // Typing before any choice leaves the code empty.
    Click(29);
    QTest::keyClicks(form->MSN_Cat->lineEdit(), QStringLiteral("Knitting"));
    // The box was never picked from, so its code stays empty despite the typed text.
    EXPECT_TRUE(form->MSN_Code.isEmpty());
}

// Leaving a box whose typed text equals an item chooses nothing: the code,
// and whatUseek's item number in its address, stay as the typing left them.
TEST_F(SearchEngineTab, LeavingATypedItemTextChoosesNothing)
{
    const struct
    {
        int engine;
        TComboBox *box;
        int picked;
        // This text matches another item's text, at index typedItem.
        const char *typed;  // the exact text of another item
        QString TForm1::*code;
        const char *pickedCode;
        int typedItem;
        const char *typedCode;
    } cases[] = {
        {21, form->AllDeal_Cat, 11, "Recreation", &TForm1::AllDeal_Code, "38", 5, "10"},
        {29, form->MSN_Cat, 14, "--Weather", &TForm1::MSN_Code, "1266052", 68, "1129424"},
        {30, form->whatUseek_Cat, 17, "Automotive", &TForm1::whatUseek_Code, "363", 0, "15"},
    };
    // The keyboard steps below need the window active and the box focused.
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), SafetyNetMs));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Click(c.engine);
        Choose(c.box, c.picked);
        ASSERT_EQ(form.get()->*c.code, QLatin1String(c.pickedCode));

        c.box->setFocus();
        ASSERT_TRUE(c.box->hasFocus());
        // Ctrl+A selects the box's whole text, so the typed text replaces it.
        QTest::keyClick(c.box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(c.box, QLatin1String(c.typed));
        ASSERT_EQ(c.box->Text(), QLatin1String(c.typed));
        // The address is taken while the text is still typed, so the one after leaving the box can
        // be compared with it.
        form->ReadEngine(form.get());
        const QString typedAddress = form->Engines[c.engine].SubmitURL;

        // Leaving the box does not match the text to an item: the index stays -1 and the code
        // keeps the picked value.
        QTest::keyClick(c.box, Qt::Key_Tab);
        ASSERT_FALSE(c.box->hasFocus());
        EXPECT_EQ(c.box->ItemIndex(), -1);
        EXPECT_EQ(c.box->Text(), QLatin1String(c.typed));
        EXPECT_EQ(form.get()->*c.code, QLatin1String(c.pickedCode));
        form->ReadEngine(form.get());
        EXPECT_EQ(form->Engines[c.engine].SubmitURL, typedAddress);

        // A pick from the list still counts, the typed item's too.
        Choose(c.box, c.typedItem);
        EXPECT_EQ(form.get()->*c.code, QLatin1String(c.typedCode));
    }
    // Worked: whatUseek ends on item 0, so its address carries "&chk1=15".
    form->ReadEngine(form.get());
    EXPECT_TRUE(form->Engines[30].SubmitURL.contains(QStringLiteral("&chk1=15"))) << S(form->Engines[30].SubmitURL);
}

TEST_F(SearchEngineTab, EnterOnATypedItemTextChoosesNothing)
{
    Click(21);
    form->AllDeal_Cat->setFocus();
    QTest::keyClicks(form->AllDeal_Cat->lineEdit(), QStringLiteral("Regional"));
    // Return on text equal to an item chooses nothing. The count stays 12, so the text was not
    // added as a new item.
    QTest::keyClick(form->AllDeal_Cat->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(form->AllDeal_Cat->ItemIndex(), -1);
    EXPECT_EQ(form->AllDeal_Cat->Text(), QStringLiteral("Regional"));
    EXPECT_TRUE(form->AllDeal_Code.isEmpty());
    EXPECT_EQ(form->AllDeal_Cat->count(), 12);
}

TEST_F(SearchEngineTab, TypedTextIsNotCompletedFromTheList)
{
    Click(3);
    form->Excite_Cat->setFocus();
    QTest::keyClicks(form->Excite_Cat->lineEdit(), QStringLiteral("Sho"));
    // No completion from the list: "Sho" stays as typed.
    EXPECT_EQ(form->Excite_Cat->Text(), QStringLiteral("Sho"));
}

TEST_F(SearchEngineTab, TheProgramsOwnSettingsLeaveTheCodesAlone)
{
    form->AllDeal_Code = QStringLiteral("99");
    form->MSN_Code = QStringLiteral("12");
    form->whatUseek_Code = QStringLiteral("7");
    // The boxes are set by code here, and the codes set above survive it.
    form->AllDeal_Cat->SetItemIndex(0);
    form->MSN_Cat->SetItemIndex(14);
    form->whatUseek_Cat->SetText(QStringLiteral("Travel & Leisure"));
    // New1Click, Select All and Unselect All in turn, none of them a user pick, so every code
    // stays as assigned.
    form->New1Click();
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_EQ(form->AllDeal_Code, QStringLiteral("99"));
    EXPECT_EQ(form->MSN_Code, QStringLiteral("12"));
    EXPECT_EQ(form->whatUseek_Code, QStringLiteral("7"));
}

}  // namespace
