#pragma once

// The 29 texts of a project, one row each, in the project file's order: the
// 16 profile fields ([User Info]), the ten choice boxes whose text is stored,
// and the three category codes. A row's name is the object name of the
// control that holds the text (for a code, the name of the window's variable)
// and the placeholder that carries the text in the submit addresses.

enum class ProjectText {
    Title, URL, KeyWords, Description, Company, Email, First_Name, Last_Name,
    Country_ID, Country, City, Zip, State, Street, Phone, Fax,
    Excite_Lang, Excite_Cat, Magellan_Lang, Magellan_Cat, Yellow_Cat, Shopping_Cat,
    WebCraw_Lang, WebCraw_Cat, Jayde_Cat, TotalSeek_Cat,
    MSN_Code, AllDeal_Code, whatUseek_Code,
};
constexpr int ProjectTextCount = 29;

struct ProjectTextRow
{
    ProjectText Id;
    const char *Section;
    const char *Key;
    const char *Name;
};

// Indexed by the id.
inline constexpr ProjectTextRow ProjectTexts[ProjectTextCount] = {
    {ProjectText::Title, "User Info", "Title", "Title"},
    {ProjectText::URL, "User Info", "URL", "URL"},
    {ProjectText::KeyWords, "User Info", "KeyWords", "KeyWords"},
    {ProjectText::Description, "User Info", "Description", "Description"},
    {ProjectText::Company, "User Info", "Company", "Company"},
    {ProjectText::Email, "User Info", "Email", "Email"},
    {ProjectText::First_Name, "User Info", "First Name", "First_Name"},
    {ProjectText::Last_Name, "User Info", "Last Name", "Last_Name"},
    {ProjectText::Country_ID, "User Info", "Country ID", "Country_ID"},
    {ProjectText::Country, "User Info", "Country", "Country"},
    {ProjectText::City, "User Info", "City", "City"},
    {ProjectText::Zip, "User Info", "Zip", "Zip"},
    {ProjectText::State, "User Info", "State", "State"},
    {ProjectText::Street, "User Info", "Street", "Street"},
    {ProjectText::Phone, "User Info", "Phone", "Phone"},
    {ProjectText::Fax, "User Info", "Fax", "Fax"},
    {ProjectText::Excite_Lang, "Excite", "Language", "Excite_Lang"},
    {ProjectText::Excite_Cat, "Excite", "Category", "Excite_Cat"},
    {ProjectText::Magellan_Lang, "Magellan", "Language", "Magellan_Lang"},
    {ProjectText::Magellan_Cat, "Magellan", "Category", "Magellan_Cat"},
    {ProjectText::Yellow_Cat, "Yellow", "Category", "Yellow_Cat"},
    {ProjectText::Shopping_Cat, "Shopping", "Category", "Shopping_Cat"},
    {ProjectText::WebCraw_Lang, "WebCraw", "Language", "WebCraw_Lang"},
    {ProjectText::WebCraw_Cat, "WebCraw", "Category", "WebCraw_Cat"},
    {ProjectText::Jayde_Cat, "Jayde", "Category", "Jayde_Cat"},
    {ProjectText::TotalSeek_Cat, "TotalSeek", "Category", "TotalSeek_Cat"},
    {ProjectText::MSN_Code, "MSN", "Category", "MSN_Code"},
    {ProjectText::AllDeal_Code, "AllDeal", "Category", "AllDeal_Code"},
    {ProjectText::whatUseek_Code, "whatUseek", "Category", "whatUseek_Code"},
};

constexpr const ProjectTextRow &RowOf(ProjectText id)
{
    return ProjectTexts[static_cast<int>(id)];
}

static_assert(
    [] {
        for (int i = 0; i < ProjectTextCount; ++i)
            if (static_cast<int>(ProjectTexts[i].Id) != i)
                return false;
        return true;
    }(),
    "each row stands at the place its id names");
