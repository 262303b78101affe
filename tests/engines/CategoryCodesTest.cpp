/*
 * Checks the three engine category code tables in both directions. CodeOfItem turns a box position
 * into its code text, or an empty optional outside 0 to count-1. ItemOfCode turns a code text back
 * into a position, or -1 when no row holds exactly that text. The Tables array is shared by the
 * loops that walk every row. Further tests pin each table's full code list in item order, its
 * digit format, and that every code reads back to its own row.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engines/CategoryCodes.h"

namespace {

// The name is what SCOPED_TRACE prints, and rows is what count must equal. Rows is also the first
// index past the end, which CodeOfItem must refuse.
struct Named
{
    const char *name;
    const CodeTable &table;
    int rows;
};
// A table that is not listed here is left out of the range and round-trip loops below.
const Named Tables[] = {
    {"AllDeal", AllDeal_Code_Table, 12},
    {"MSN", MSN_Code_Table, 69},
    {"whatUseek", whatUseek_Code_Table, 18},
};

TEST(CategoryCodes, ItemToCode)
{
    // Samples the first and last row of each table plus a middle row, so a shifted table fails at
    // one end or the other.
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
    // Comparing against an optional built from the text makes a missing code fail as a plain
    // inequality instead of an access to an empty optional.
    for (const auto &c : cases)
        EXPECT_EQ(c.table.CodeOfItem(c.index), std::optional<QString>(c.code)) << c.index;
}

TEST(CategoryCodes, IndexOutsideATableHasNoCode)
{
    for (const Named &t : Tables) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.table.count, t.rows);
        EXPECT_FALSE(t.table.CodeOfItem(-1).has_value());  // the user typed over the box
        // The pair of checks, rows refused and rows - 1 accepted, catches an off-by-one in the
        // upper bound in either direction.
        EXPECT_FALSE(t.table.CodeOfItem(t.rows).has_value());
        EXPECT_TRUE(t.table.CodeOfItem(t.rows - 1).has_value());
    }
}

TEST(CategoryCodes, CodeToItemComparesWholeTexts)
{
    // "15" stands in two tables at different positions, so each lookup must search only the table
    // it is called on. "03" and "3 " miss row 0, whose code is "3", because whole texts are
    // compared, not numbers.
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

// Every code in its row, item by item as the boxes list them.
TEST(CategoryCodes, EachTableHoldsItsCodesInItsItemsOrder)
{
    // Only the AllDeal codes ascend; the MSN and whatUseek rows do not, so the expected lists are
    // compared position by position and cannot be rebuilt by sorting.
    const std::vector<std::string> allDeal = {"3", "4", "6", "8", "9", "10", "11", "12", "15", "16", "37", "38"};
    const std::vector<std::string> msn = {
        "1266051", "1129415", "1082072", "1266850", "1266849", "1129414", "1124868", "1082064", "1129417", "1082879",
        "1266854", "1124869", "1266853", "1129418", "1266052", "1266857", "1124873", "1124874", "1124872", "1124871",
        "1129421", "1082065", "1082881", "1124870", "1082882", "1266855", "1129419", "1082066", "1124875", "1266858",
        "1129422", "1266859", "1083786", "1083787", "1082068", "1129426", "1266867", "1266862", "1266866", "1266865",
        "1266864", "1129410", "1129429", "1083791", "1266870", "1083792", "1266869", "1129428", "1266846", "1124879",
        "1083789", "1083788", "1266868", "1129427", "1083790", "1124865", "1266871", "1083793", "1266873", "1266872",
        "1124881", "1124880", "1082067", "1129423", "1129425", "1266860", "1266861", "1124876", "1129424"};
    const std::vector<std::string> whatUseek = {"15",  "40",  "67",  "76",  "794", "697", "156", "840", "832",
                                                "871", "170", "725", "673", "742", "272", "293", "323", "363"};
    const struct
    {
        const char *name;
        const CodeTable &table;
        const std::vector<std::string> &codes;
    } tables[] = {{"AllDeal", AllDeal_Code_Table, allDeal}, {"MSN", MSN_Code_Table, msn},
                  {"whatUseek", whatUseek_Code_Table, whatUseek}};
    for (const auto &t : tables) {
        SCOPED_TRACE(t.name);
        std::vector<std::string> codes;
        // Copying each code into a std::string lets vector equality report the first position
        // whose code differs.
        for (int i = 0; i < t.table.count; ++i)
            codes.push_back(t.table.rows[i].code);
        EXPECT_EQ(codes, t.codes);
    }
}

// Digits only, no leading zero, as many as the table's rule allows, and no
// code twice within a table.
TEST(CategoryCodes, CodesFollowTheirTablesDigitRules)
{
    const struct
    {
        const char *name;
        const CodeTable &table;
        // Both bounds are inclusive: AllDeal allows 1 or 2 digits, MSN exactly 7, and whatUseek 2
        // or 3.
        size_t minDigits, maxDigits;
    } rules[] = {{"AllDeal", AllDeal_Code_Table, 1, 2}, {"MSN", MSN_Code_Table, 7, 7}, {"whatUseek", whatUseek_Code_Table, 2, 3}};
    for (const auto &r : rules) {
        SCOPED_TRACE(r.name);
        std::set<std::string> seen;
        for (int i = 0; i < r.table.count; ++i) {
            const std::string code = r.table.rows[i].code;
            EXPECT_GE(code.size(), r.minDigits) << code;
            EXPECT_LE(code.size(), r.maxDigits) << code;
            EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << code;
            // Together with the digits-only check, this makes each code the plain decimal form of
            // its number.
            EXPECT_NE(code.front(), '0') << code;
            // insert reports false in second when the code is already in the set.
            EXPECT_TRUE(seen.insert(code).second) << code << " twice";
        }
    }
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
