// The item lists of the country boxes and of the thirteen choice boxes as the
// layout stores them: how many items, which of them end in a blank, the items
// that look odd and belong as they stand, and the code tables beside the
// lists whose position is sent as a code.

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/MainWindowTest.h"
#include "engines/CategoryCodes.h"

namespace {

std::vector<std::string> Items(const TComboBox *box)
{
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i)
        items.push_back(box->itemText(i).toStdString());
    return items;
}

std::vector<int> Positions(int count, std::initializer_list<int> except = {})
{
    std::vector<int> positions;
    for (int i = 0; i < count; ++i)
        if (std::find(except.begin(), except.end(), i) == except.end())
            positions.push_back(i);
    return positions;
}

struct ListFacts
{
    const char *box;
    int count;
    std::vector<int> endingInBlank;             // positions of the items that end in one blank
    std::map<int, std::string> knownItems;      // items at their positions
    bool distinct;                              // no item twice
};

const std::vector<int> LanguageBlanks = {3, 5, 6, 8, 9, 10};
const std::map<int, std::string> LanguageItems = {{0, "English"}, {3, "French "}, {10, "Swedish "}, {11, "Other"}};
const std::map<int, std::string> CategoryItems = {{0, "Autos "}, {1, "Careers "}, {6, "Games"}, {18, "Other"}};

const ListFacts Lists[] = {
    {"Excite_Lang", 12, LanguageBlanks, LanguageItems, true},
    {"Magellan_Lang", 12, LanguageBlanks, LanguageItems, true},
    {"WebCraw_Lang", 12, LanguageBlanks, LanguageItems, true},
    {"Excite_Cat", 19, Positions(19, {6, 18}), CategoryItems, true},
    {"Magellan_Cat", 19, Positions(19, {6, 18}), CategoryItems, true},
    {"WebCraw_Cat", 19, Positions(19, {1, 6, 18}), {{0, "Autos "}, {1, "Careers"}, {6, "Games"}, {18, "Other"}}, true},
    {"Jayde_Cat", 39, {}, {{0, "Bus Financial"}, {8, "EZines"}, {38, "Web Design"}}, true},
    {"AllDeal_Cat", 12, {}, {{0, "Business & Economy"}, {10, "Women's Life"}, {11, "Teen Interests"}}, true},
    {"Yellow_Cat", 7, {}, {{0, "Business"}, {4, "Adult"}, {6, "Other"}}, true},
    {"Shopping_Cat", 45, {}, {{0, "Antiques_and_Collectibles"}, {7, "Business/Banking_and_Finance"}, {44, "Travel"}}, true},
    {"TotalSeek_Cat", 440, {},
     {
         // The first item of every run of twenty ...
         {0, "Arts_and_Humanities"},
         {20, "Automotive/Auto_Clubs"},
         {40, "Business/Business_Publications"},
         {60, "Communications/Communications_Organizations"},
         {80, "Computer/Buying_a_Personal_Computer"},
         {100, "Crafts_and_Hobbies/Ceramics"},
         {120, "Education/Disabilities"},
         {140, "Education/Religious_Education"},
         {160, "Entertainment/Parks"},
         {180, "Government/Embassies_and_Consultants"},
         {200, "Health/Alternative_Medicine"},
         {220, "Health/Television"},
         {240, "Internet/Site_Administration"},
         {260, "Miscellaneous/Adult/Erotic_Stories"},
         {280, "Miscellaneous/Adult/Strip_Clubs"},
         {300, "Non_for_Profit"},
         {320, "Reference/Phone_Numbers"},
         {340, "Science_and_Technology/Artificial_Life"},
         {360, "Science_and_Technology/Journals"},
         {380, "Shopping/Clothing"},
         {400, "Social_Issues/Diversity"},
         {420, "Sports/Basketball"},
         // ... and the four that do not follow their neighbours' pattern.
         {78, "Computer<OPTION>Computer/Accessories"},
         {115, "Educatiocademic_Competitions"},
         {145, "Educatiort"},
         {439, "Sports/Tenn"},
     },
     true},
    {"MSN_Cat", 69, {}, {{0, "Entertainment"}, {14, "Computing"}, {64, "--What's On"}, {68, "--Weather"}}, true},
    {"whatUseek_Cat", 18, {}, {{0, "Automotive"}, {12, "Investing & Finance"}, {17, "Travel & Leisure"}}, true},
    {"Country_ID", 239, {}, {{0, "00"}, {1, "AD"}, {218, "UK"}, {238, "ZW"}}, true},
    {"Country", 239, {},
     {{0, "United States"}, {218, "Ukraine"}, {221, "United States"}, {223, "Ukraine"}, {238, "Zimbabwe"}},
     false},
};

using ChoiceLists = MainWindowTest;

TEST_F(ChoiceLists, EachListHasItsItemsTheirBlanksAndItsOddItems)
{
    for (const ListFacts &facts : Lists) {
        SCOPED_TRACE(facts.box);
        const auto *box = form->findChild<TComboBox *>(QLatin1String(facts.box));
        ASSERT_NE(box, nullptr);
        const std::vector<std::string> items = Items(box);
        ASSERT_EQ(int(items.size()), facts.count);

        std::vector<int> blanks;
        for (int i = 0; i < facts.count; ++i) {
            const std::string &item = items[i];
            ASSERT_FALSE(item.empty()) << i;
            EXPECT_NE(item.front(), ' ') << i;
            if (item.back() == ' ') {
                blanks.push_back(i);
                EXPECT_NE(item[item.size() - 2], ' ') << "one blank at the end of " << i;
            }
        }
        EXPECT_EQ(blanks, facts.endingInBlank);
        for (const auto &[position, item] : facts.knownItems)
            EXPECT_EQ(items[position], item) << position;
        // Only "United States" and "Ukraine" stand twice in the country list.
        const std::set<std::string> distinct(items.begin(), items.end());
        EXPECT_EQ(int(items.size() - distinct.size()), facts.distinct ? 0 : 2);
    }
}

TEST_F(ChoiceLists, ListsThatShareItemsDifferOnlyWhereTheyShould)
{
    const auto items = [this](const char *name) { return Items(form->findChild<TComboBox *>(QLatin1String(name))); };
    EXPECT_EQ(items("Magellan_Lang"), items("Excite_Lang"));
    EXPECT_EQ(items("WebCraw_Lang"), items("Excite_Lang"));
    EXPECT_EQ(items("Magellan_Cat"), items("Excite_Cat"));
    std::vector<std::string> webCrawler = items("WebCraw_Cat");
    webCrawler[1] += ' ';
    EXPECT_EQ(webCrawler, items("Excite_Cat"));

    // MSN Search's ten headings; every other item is one of theirs.
    const std::vector<std::string> msn = items("MSN_Cat");
    std::vector<int> headings;
    for (int i = 0; i < int(msn.size()); ++i)
        if (msn[i].rfind("--", 0) != 0)
            headings.push_back(i);
    EXPECT_EQ(headings, (std::vector<int>{0, 7, 14, 21, 27, 34, 41, 48, 55, 62}));

    // Total SEEK: paths without blanks, and no "Computer" of its own.
    for (const std::string &item : items("TotalSeek_Cat"))
        EXPECT_EQ(item.find(' '), std::string::npos) << item;
    const std::vector<std::string> totalSeek = items("TotalSeek_Cat");
    EXPECT_EQ(std::count(totalSeek.begin(), totalSeek.end(), "Computer"), 0);

    // The country codes: "00", then two capitals in ascending order, with
    // "UK" and without "GB".
    std::vector<std::string> codes = items("Country_ID");
    EXPECT_EQ(codes.front(), "00");
    codes.erase(codes.begin());
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    const QRegularExpression twoCapitals(QStringLiteral("^[A-Z]{2}$"));
    for (const std::string &code : codes)
        EXPECT_TRUE(twoCapitals.match(QString::fromStdString(code)).hasMatch()) << code;
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "GB"), 0);
}

TEST_F(ChoiceLists, ChoiceBoxesHaveTheirSizes)
{
    for (TComboBox *box : form->GroupBox1->findChildren<TComboBox *>()) {
        SCOPED_TRACE(box->objectName().toStdString());
        const int width = box == form->TotalSeek_Cat ? 233 : 145;
        EXPECT_EQ(box->size(), QSize(width, 21));
    }
    EXPECT_EQ(form->GroupBox1->findChildren<TComboBox *>().size(), 13);
}

// Row k of a code table belongs to item k of its box's list.
TEST_F(ChoiceLists, EachCodeTableNamesItsBoxsItemsInOrder)
{
    const struct
    {
        const TComboBox *box;
        const CodeTable &table;
    } tables[] = {
        {form->AllDeal_Cat, AllDeal_Code_Table},
        {form->MSN_Cat, MSN_Code_Table},
        {form->whatUseek_Cat, whatUseek_Code_Table},
    };
    for (const auto &t : tables) {
        SCOPED_TRACE(t.box->objectName().toStdString());
        ASSERT_EQ(t.table.count, t.box->count());
        for (int i = 0; i < t.table.count; ++i)
            EXPECT_EQ(t.table.rows[i].item, t.box->itemText(i).toStdString()) << i;
    }
}

}  // namespace
