/*
 * Checks the AllDeal, MSN and whatUseek code tables with the same cases as the fuller category
 * code test. It samples item-to-code lookups, checks that indices outside 0 to count-1 have no
 * code, and checks that code-to-item lookup compares whole texts and returns -1 on a miss. A final
 * round trip through every row covers duplicate codes. The Tables array gives the row counts used
 * for the range and round-trip loops.
 */
#include <gtest/gtest.h>

#include "engines/CategoryCodes.h"

namespace {

struct Named
{
    const char *name;
    const CodeTable &table;
    int rows;
};
const Named Tables[] = {
    {"AllDeal", AllDeal_Code_Table, 12},
    {"MSN", MSN_Code_Table, 69},
    {"whatUseek", whatUseek_Code_Table, 18},
};

// Covers the first and last row of each table and one MSN heading row.
TEST(CategoryCodes, ItemToCode)
{
    const struct
    {
        const CodeTable &table;
        int index;
        const char *code;
    } cases[] = {
        {AllDeal_Code_Table, 0, "3"},
        {AllDeal_Code_Table, 9, "16"},
        {AllDeal_Code_Table, 11, "38"},
        {MSN_Code_Table, 0, "1266051"},
        {MSN_Code_Table, 14, "1266052"},  // a heading has its own code
        {MSN_Code_Table, 68, "1129424"},
        {whatUseek_Code_Table, 0, "15"},
        {whatUseek_Code_Table, 17, "363"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.table.CodeOfItem(c.index), std::optional<QString>(c.code)) << c.index;
}

TEST(CategoryCodes, IndexOutsideATableHasNoCode)
{
    for (const Named &t : Tables) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.table.count, t.rows);
        EXPECT_FALSE(t.table.CodeOfItem(-1).has_value());  // the user typed over the box
        // Rows is one past the last index, and rows - 1 is the last valid index.
        EXPECT_FALSE(t.table.CodeOfItem(t.rows).has_value());
        EXPECT_TRUE(t.table.CodeOfItem(t.rows - 1).has_value());
    }
}

TEST(CategoryCodes, CodeToItemComparesWholeTexts)
{
    // "15" stands in both AllDeal and whatUseek, at different positions, and "03", "3 " and "" all
    // miss even though "3" is a code.
    const struct
    {
        const CodeTable &table;
        const char *code;
        int index;
    } cases[] = {
        {AllDeal_Code_Table, "12", 7},  // "Regional"
        {AllDeal_Code_Table, "15", 8},  // "Society & Culture" ...
        {whatUseek_Code_Table, "15", 0},  // ... and "Automotive": each engine its own table
        {MSN_Code_Table, "1266052", 14},
        {AllDeal_Code_Table, "5", -1},
        {AllDeal_Code_Table, "03", -1},  // same number, other text
        {AllDeal_Code_Table, "3 ", -1},
        {AllDeal_Code_Table, "", -1},
        {MSN_Code_Table, "12", -1},
        {whatUseek_Code_Table, "1266052", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.table.ItemOfCode(c.code), c.index) << c.code;
}

// Both directions only work when no code repeats within a table.
TEST(CategoryCodes, EveryCodeReadsBackToItsOwnRow)
{
    for (const Named &t : Tables) {
        SCOPED_TRACE(t.name);
        for (int i = 0; i < t.table.count; ++i)
            EXPECT_EQ(t.table.ItemOfCode(*t.table.CodeOfItem(i)), i) << i;
    }
}

}  // namespace
