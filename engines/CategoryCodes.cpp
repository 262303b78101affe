/*
 * Keeps the category codes of AllDeal, MSN and whatUseek as constant arrays and gives each to the
 * rest of the program as a CodeTable: a pointer to its rows and their count. CodeOfItem turns an
 * item index from a category box into the code it stands for. ItemOfCode goes the other way, by
 * search, so a stored code can be chosen in the box again. The index is the only link, so row
 * order must match the box's item order.
 */
#include "engines/CategoryCodes.h"

namespace {

// Codes need not rise with the rows; only a row's position ties it to its item, e.g. item 10,
// "Women's Life", has code "37".
const CategoryCode AllDealRows[] = {
    {"Business & Economy", "3"},
    {"Computers & Internet", "4"},
    {"Entertainment", "6"},
    {"Health & Fitness", "8"},
    {"News & Media", "9"},
    {"Recreation", "10"},
    {"Reference", "11"},
    {"Regional", "12"},
    {"Society & Culture", "15"},
    {"Shopping", "16"},
    {"Women's Life", "37"},
    {"Teen Interests", "38"},
};

// Headings, then their subcategories marked "--"; a heading has a code too.
const CategoryCode MSNRows[] = {
    {"Entertainment", "1266051"},
    {"--Movies/TV", "1129415"},
    {"--Music", "1082072"},
    {"--Games", "1266850"},
    {"--Celebrities", "1266849"},
    {"--Humor", "1129414"},
    {"--Arts", "1124868"},
    {"Work & Money", "1082064"},
    {"--Finance", "1129417"},
    {"--Jobs", "1082879"},
    {"--Companies", "1266854"},
    {"--Professions", "1124869"},
    {"--Business", "1266853"},
    {"--Industries", "1129418"},
    {"Computing", "1266052"},
    {"--Internet", "1266857"},
    {"--Sales", "1124873"},
    {"--Software", "1124874"},
    {"--Hardware", "1124872"},
    {"--Design", "1124871"},
    {"--Computer Sci", "1129421"},
    {"Shopping", "1082065"},
    {"--Auctions", "1082881"},
    {"--Classifieds", "1124870"},
    {"--Cards/Gifts", "1082882"},
    {"--Online Stores", "1266855"},
    {"--Buying Guides", "1129419"},
    {"Connecting", "1082066"},
    {"--Email", "1124875"},
    {"--Chat", "1266858"},
    {"--Personals", "1129422"},
    {"--Find People", "1266859"},
    {"--Forums", "1083786"},
    {"--Homepages", "1083787"},
    {"Lifestyle", "1082068"},
    {"--Books", "1129426"},
    {"--Sports", "1266867"},
    {"--Auto", "1266862"},
    {"--Hobbies", "1266866"},
    {"--Food/Wine", "1266865"},
    {"--Fashion", "1266864"},
    {"Library", "1129410"},
    {"--Education", "1129429"},
    {"--Reference", "1083791"},
    {"--Society", "1266870"},
    {"--Science", "1083792"},
    {"--Social Science", "1266869"},
    {"--Arts/Humanities", "1129428"},
    {"Travel", "1266846"},
    {"--Destinations", "1124879"},
    {"--Transportation", "1083789"},
    {"--Activities", "1083788"},
    {"--Lodging", "1266868"},
    {"--Reservations", "1129427"},
    {"--Trip Planning", "1083790"},
    {"Personal", "1124865"},
    {"--Health", "1266871"},
    {"--Kids", "1083793"},
    {"--Relationships", "1266873"},
    {"--Home", "1266872"},
    {"--Family", "1124881"},
    {"--Beliefs", "1124880"},
    {"Lookup", "1082067"},
    {"--News", "1129423"},
    {"--What's On", "1129425"},
    {"--Businesses", "1266860"},
    {"--Horoscopes", "1266861"},
    {"--Maps", "1124876"},
    {"--Weather", "1129424"},
};

// An index of -1, meaning no item chosen, falls outside this table in CodeOfItem and gives no
// code.
const CategoryCode whatUseekRows[] = {
    {"Automotive", "15"},
    {"Business", "40"},
    {"Careers", "67"},
    {"Computer Hardware", "76"},
    {"Computer Programming", "794"},
    {"Electronics", "697"},
    {"Entertainment", "156"},
    {"Family", "840"},
    {"Games", "832"},
    {"Government", "871"},
    {"Health", "170"},
    {"Internet", "725"},
    {"Investing & Finance", "673"},
    {"Music", "742"},
    {"Science & Technology", "272"},
    {"Shopping", "293"},
    {"Sports & Recreation", "323"},
    {"Travel & Leisure", "363"},
};

// N is deduced from the array's length, so the count cannot drift from the rows when one is added
// or removed; MSNRows gives 69.
template <int N>
constexpr CodeTable TableOf(const CategoryCode (&rows)[N])
{
    return {rows, N};
}

}  // namespace

// TableOf is constexpr over constant rows, so these tables are set before any code runs and can be
// read from anywhere.
const CodeTable AllDeal_Code_Table = TableOf(AllDealRows);
const CodeTable MSN_Code_Table = TableOf(MSNRows);
const CodeTable whatUseek_Code_Table = TableOf(whatUseekRows);

std::optional<QString> CodeTable::CodeOfItem(int index) const
{
    // Both ends are checked: -1, and an index past the last row (12 for AllDeal), give nothing.
    if (index < 0 || index >= count)
        return std::nullopt;
    // Codes are plain ASCII digits, so Latin-1 keeps them as written; MSN item 1 gives "1129415".
    return QString::fromLatin1(rows[index].code);
}

int CodeTable::ItemOfCode(const QString &code) const
{
    // A linear scan whose first matching row wins; the texts must be equal, so "03" does not find
    // "3".
    for (int i = 0; i < count; ++i)
        if (code == QLatin1String(rows[i].code))
            return i;
    return -1;
}
