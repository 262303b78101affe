#pragma once

#include <QString>
#include <optional>

// The category codes of the three engines that take a number instead of a
// category's name (AllDeal, MSN Search, whatUseek). Row k belongs to item k of
// the engine's category list; codes are texts of digits, compared as texts.

struct CategoryCode
{
    const char *item;  // the list item, for the reader of this table
    const char *code;
};

struct CodeTable
{
    const CategoryCode *rows;
    int count;

    // The code of item `index` (from 0); nothing for an index outside the table.
    std::optional<QString> CodeOfItem(int index) const;
    // The item whose code is exactly `code`; -1 when no row has it.
    int ItemOfCode(const QString &code) const;
};

extern const CodeTable AllDeal_Code_Table;    // 12 rows, box AllDeal_Cat
extern const CodeTable MSN_Code_Table;        // 69 rows, box MSN_Cat
extern const CodeTable whatUseek_Code_Table;  // 18 rows, box whatUseek_Cat
