#include "engines/Catalogue.h"

#include <QUrl>
#include <QtGlobal>
#include <vector>

// ---- Settings -------------------------------------------------------------

// Each engine's host, by engine number. Excite and Magellan share one server.
const HostTable &EngineHosts()
{
    static const HostTable hosts = {
        QString(),
        QStringLiteral("add-url.altavista.com"),  // 1 Altavista
        QStringLiteral("www.lycos.com"),          // 2 Lycos
        QStringLiteral("www.excite.com"),         // 3 Excite
        QStringLiteral("www.google.com"),         // 4 Google
        QStringLiteral("hotbot.lycos.com"),       // 5 HotBot
        QStringLiteral("www.excite.com"),         // 6 Magellan
        QStringLiteral("www.scrubtheweb.com"),    // 7 Scrub The Web
        QStringLiteral("www.jayde.com"),          // 8 Jayde Online
        QStringLiteral("www.alltheweb.com"),      // 9 All the Web
        QStringLiteral("www.aeiwi.com"),          // 10 Aeiwi
        QStringLiteral("www.infoseek.com"),       // 11 Info Seek
        QStringLiteral("www.supersnooper.com"),   // 12 Super Snooper
        QStringLiteral("www.directhit.com"),      // 13 Direct Hit
        QStringLiteral("www.voila.com"),          // 14 Voila
        QStringLiteral("192.0.2.15"),             // 15 Info Space (served by address, not by name)
        QStringLiteral("www.splat.com"),          // 16 Splat
        QStringLiteral("www.northernlight.com"),  // 17 Northern Light
        QStringLiteral("www.webcrawler.com"),     // 18 Web Crawler
        QStringLiteral("www.infohiway.com"),      // 19 InfoHiway
        QStringLiteral("www.websmostlinked.com"), // 20 WebsMostLinked
        QStringLiteral("www.alldeal.com"),        // 21
        QStringLiteral("www.iwon.com"),           // 22
        QStringLiteral("www.infomak.com"),        // 23 Infomak
        QStringLiteral("www.whatsnew.com"),       // 24
        QStringLiteral("www.yellowpages.com"),    // 25 Yellow Pages
        QStringLiteral("www.worldshopping.com"),  // 26 Worldshopping
        QStringLiteral("www.oneseek.com"),        // 27 OneSeek
        QStringLiteral("www.totalseek.com"),      // 28 Total SEEK
        QStringLiteral("submitit.bcentral.com"),  // 29 MSN Search
        QStringLiteral("www.whatuseek.com"),      // 30 whatUseek
        QStringLiteral("www.euroseek.com"),       // 31 EuroSeek
        QStringLiteral("www.go.com"),             // 32
    };
    return hosts;
}

namespace {

// The services that go by their domain names; their tick boxes show the same.
struct DomainName
{
    int engine;
    const char *name;
};
constexpr DomainName DomainNames[] = {
    {21, "AllDeal.com"},
    {22, "iWon.com"},
    {24, "WhatsNew.com"},
    {32, "Go.com"},
};

// ---- The engines ------------------------------------------------------------

// The address of an engine is "http://", its host, path and query. A name in
// braces is a value taken at the rebuild; all else goes out exactly as written.
// Choices name the engine's boxes in the category panel.
constexpr char Category[] = "Category";
constexpr char BusinessClassification[] = "Business Classification";

struct EngineFacts
{
    const char *name;  // nullptr: the name is a setting (DomainNames)
    const char *path;
    const char *query;
    bool blankAfterCaption;  // the tick box's caption ends in one blank
    EngineChoices choices;   // no category box: the engine asks for none
};

const EngineFacts Facts[EngineCount + 1] = {
    {nullptr, nullptr, nullptr, false, {}},
    {"Altavista", "/cgi-bin/newurl", "?ad=1&q={URL}",
     false, {}},
    {"Lycos", "/cgi-bin/spider_now.pl", "?query={URL}&email={Email}",
     false, {}},
    {"Excite", "/cgi/add_url_new.cgi",
     "?Service=excite&url={URL}&email={Email}&language={Excite_Lang}&country={Country_ID}"
     "&channel={Excite_Cat}&look=excite",
     false, {"Excite_Lang", "Excite_Cat", Category}},
    {"Google", "/addurl", "?q={URL}&dq={KeyWords}",
     false, {}},
    {"HotBot", "/addurl.asp",
     "?MM=1&success_page=http://{Host}/addurl.asp&failure_page=http://{Host}/help/oops.asp"
     "&ACTION=subscribe&SOURCE=hotbot&redirect=http://{Host}/addurl2.html&newurl={URL}&email={Email}",
     false, {}},
    {"Magellan", "/cgi/add_url_new.cgi",
     "?Service=magellan&url={URL}&email={Email}&language={Magellan_Lang}&country={Country_ID}"
     "&channel={Magellan_Cat}&look=excite",
     false, {"Magellan_Lang", "Magellan_Cat", Category}},
    {"Scrub The Web", "//cgi-bin/addurl.cgi", "?Email={Email}&URL={URL}",
     false, {}},
    {"Jayde Online", "/cgi-bin/addurl.cgi",
     "?name={Full_Name}&email={Email}&sname={Title}&URL={URL}&cat={Jayde_Cat}&desc={Description}",
     false, {nullptr, "Jayde_Cat", Category}},
    {"All the Web", "/add_url.php3", "?url={URL}&email={Email}&Submit=Add URL",
     true, {}},
    {"Aeiwi", "/cgi-bin/submit", "?url={URL}&email={Email}",
     true, {}},
    {"Info Seek", "/AddUrl/AddingURL", "?url={URL}&CAT=Add/Update Site",
     false, {}},
    {"Super Snooper", "/AddURL.dll", "?URL={URL}&EMail={Email}",
     false, {}},
    {"Direct Hit", "/fcgi-bin/DirectHitWeb.fcg",
     "?fmt=disp&template=addurl&src=DH_ADDURL&URL={URL}&email={Email}&keys={KeyWords}&submit=Submit!",
     false, {}},
    {"Voila", "/Submit/addurl", "?lg=UK&url={URL}&email={Email}",
     true, {}},
    {"Info Space", "/homepage",
     "?hidden={URL}&title2={Title}&org={Company}&city2={City}&state2={State}&country2={Country_ID}"
     "&NAME={Full_Name}&email2={Email}&descrip2={Description}&keywords={KeyWords}&SUBMIT2=Submit",
     false, {}},
    {"Splat", "/cgi-bin/submit.cgi",
     "?url={URL}&title={Title}&description={Description}&keywords={KeyWords}&email={Email}",
     false, {}},
    {"Northern Light", "/cgi-bin/urlsubmit.pl", "?page={URL}&contact={Full_Name}&email={Email}",
     true, {}},
    {"Web Crawler", "/cgi-bin/add_url_new.cgi",
     "?Service=webcrawler&url={URL}&email={Email}&language={WebCraw_Lang}&country={Country_ID}"
     "&channel={WebCraw_Cat}&look=excite",
     false, {"WebCraw_Lang", "WebCraw_Cat", Category}},
    {"InfoHiway", "/cgi-bin/addlist.cgi",
     "?name={Full_Name}&email={Email}&url={URL}&pname={Title}&desc={Description}&keyw={KeyWords}"
     "&city={City}&state={State}&country={Country}&wr=w",
     true, {}},
    {"WebsMostLinked", "/cgi-bin/urlsub.cgi",
     "?fname={First_Name}&lname={Last_Name}&url={URL}&email={Email}&ktj=OFF&B1=Submit",
     false, {}},
    {nullptr, "/add_site/addLink.asp",
     "?linkTitle={Title}&linkURL={URL}&mode=other&CatID={AllDeal_Code}&useremail={Email}"
     "&linkdesc={Description}&subscribe=OFF",
     true, {nullptr, "AllDeal_Cat", Category}},
    {nullptr, "/search/web/addurl.asp", "?AddURL={URL}&email={Email}&todo=add",
     false, {}},
    {"Infomak", "", "?url={URL}&email={Email}",
     true, {}},
    {nullptr, "/cgi-bin/addurl", "?NEWURL={URL}&EMAIL={Email}&Submit=Add+URL",
     true, {}},
    {"Yellow Pages", "/cgi-bin/e-board/addurl1.cgi",
     "?Website_Title1={Title}&Website_url={URL}&Website_Email={Email}&Website_description={Description}"
     "&key_1={KeyWords}&Classification={Yellow_Cat}&BI_Name={Full_Name}&BI_CompanyName={Company}"
     "&BI_Phone={Phone}&BI_Fax={Fax}&BI_Address={Street}&BI_City={City}&BI_State={State}&BI_Zip={Zip}"
     "&BI_Country={Country}&BI_CountryCode={Country_ID}&action=Submit",
     true, {nullptr, "Yellow_Cat", BusinessClassification}},
    {"Worldshopping", "/nlinks/add.cgi",
     "?Title={Title}&URL={URL}&Category={Shopping_Cat}&Description={Description}"
     "&Contact Name={Full_Name}&Contact Email={Email}",
     false, {nullptr, "Shopping_Cat", Category}},
    {"OneSeek", "/cgi-bin/addurl.cgi", "?site=oneseek&url={URL}&S1={Description}",
     false, {}},
    {"Total SEEK", "/cgi-bin/add.cgi",
     "?Title={Title}&URL={URL}&Category={TotalSeek_Cat}&Description={Description}"
     "&Contact Name={Full_Name}&Contact Email={Email}",
     true, {nullptr, "TotalSeek_Cat", Category}},
    {"MSN Search", "/system/msnaddpublicbeta.cfm",
     "?delete=0&localetag=en-us&url={URL}&category={MSN_Code}&email={Email}&title={Title}"
     "&description={Description}",
     false, {nullptr, "MSN_Cat", Category}},
    {"whatUseek", "/cgi-bin/addurl.go",
     "?url={URL}&email={Email}&chk{whatUseek_Item}={whatUseek_Code}&Dem102=202&submit=Add This URL",
     false, {nullptr, "whatUseek_Cat", Category}},
    {"EuroSeek", "/page.php", "?page=postsite&url={URL}",
     false, {}},
    {nullptr, "/AddUrl/AddingURL", "?url={URL}&CAT=Add/Update Site&sv=AD&lk=noframes",
     false, {}},
};

// ---- Placeholders ---------------------------------------------------------

// The user's values by placeholder name: the project's texts by id, then the
// full name; each is encoded once per rebuild. Two values that are not the
// user's text: the engine's own host, and whatUseek's item number. Both go in
// as they are.
constexpr int FullNameSlot = ProjectTextCount;
constexpr int HostSlot = ProjectTextCount + 1;
constexpr int ItemSlot = ProjectTextCount + 2;

// A template cut into fixed text and value slots, done once.
struct Piece
{
    QString fixed;
    int slot = -1;  // -1: fixed text
};
using CompiledTemplate = std::vector<Piece>;

int SlotOf(QStringView name)
{
    if (name == u"Host")
        return HostSlot;
    if (name == u"whatUseek_Item")
        return ItemSlot;
    if (name == u"Full_Name")
        return FullNameSlot;
    for (const ProjectTextRow &row : ProjectTexts)
        if (name == QLatin1String(row.Name))
            return static_cast<int>(row.Id);
    qFatal("Engine template names an unknown value: %s", qPrintable(name.toString()));
}

CompiledTemplate Compile(const EngineFacts &e)
{
    CompiledTemplate pieces;
    const QString text = QLatin1String(e.path) + QLatin1String(e.query);
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), at);
        if (open < 0) {
            pieces.push_back({text.mid(at), -1});
            break;
        }
        if (open > at)
            pieces.push_back({text.mid(at, open - at), -1});
        const qsizetype close = text.indexOf(QLatin1Char('}'), open);
        Q_ASSERT(close > open);
        pieces.push_back({QString(), SlotOf(QStringView(text).mid(open + 1, close - open - 1))});
        at = close + 1;
    }
    return pieces;
}

const std::vector<CompiledTemplate> &CompiledTemplates()
{
    static const std::vector<CompiledTemplate> compiled = [] {
        std::vector<CompiledTemplate> all(EngineCount + 1);
        for (int n = 1; n <= EngineCount; ++n)
            all[n] = Compile(Facts[n]);
        return all;
    }();
    return compiled;
}

}  // namespace

HostTable SameHostForAll(const QString &host)
{
    HostTable hosts;
    for (int n = 1; n <= EngineCount; ++n)
        hosts[n] = host;
    return hosts;
}

QString DisplayName(int engine)
{
    Q_ASSERT(engine >= 1 && engine <= EngineCount);
    static const std::array<QString, EngineCount + 1> names = [] {
        std::array<QString, EngineCount + 1> all;
        for (int n = 1; n <= EngineCount; ++n)
            if (Facts[n].name)
                all[n] = QLatin1String(Facts[n].name);
        for (const DomainName &d : DomainNames)
            all[d.engine] = QLatin1String(d.name);
        return all;
    }();
    return names[engine];
}

bool NameIsSetting(int engine)
{
    Q_ASSERT(engine >= 1 && engine <= EngineCount);
    return Facts[engine].name == nullptr;
}

QString TickBoxCaption(int engine)
{
    QString caption = DisplayName(engine);
    if (Facts[engine].blankAfterCaption)
        caption += QLatin1Char(' ');
    return caption;
}

const EngineChoices *ChoicesOf(int engine)
{
    Q_ASSERT(engine >= 1 && engine <= EngineCount);
    const EngineChoices &choices = Facts[engine].choices;
    return choices.Category ? &choices : nullptr;
}

void RebuildEngines(EngineTable &engines, const SubmitValues &values, const HostTable &hosts)
{
    const std::vector<CompiledTemplate> &compiled = CompiledTemplates();

    // The user's values as they travel inside a query, each encoded once:
    // UTF-8, every byte but QUrl's unreserved A-Z a-z 0-9 - . _ ~ as %XX. What
    // is left is ASCII, so it joins the address as Latin-1.
    std::array<QByteArray, FullNameSlot + 1> encoded;
    for (int i = 0; i < ProjectTextCount; ++i)
        encoded[i] = QUrl::toPercentEncoding(values.Texts[i]);
    encoded[FullNameSlot] = QUrl::toPercentEncoding(values.Full_Name);
    // With no item chosen the index counts as -1, so the number is 0.
    const QString item = QString::number(values.whatUseek_ItemIndex >= 0 ? values.whatUseek_ItemIndex + 1 : 0);

    static const QString Scheme = QStringLiteral("http://");
    for (int n = 1; n <= EngineCount; ++n) {
        // Hands each piece of engine n's address to use, in order.
        const auto pieces = [&](auto &&use) {
            for (const Piece &p : compiled[n]) {
                if (p.slot < 0)
                    use(QStringView(p.fixed));
                else if (p.slot == HostSlot)
                    use(QStringView(hosts[n]));
                else if (p.slot == ItemSlot)
                    use(QStringView(item));
                else
                    use(QLatin1String(encoded[p.slot]));
            }
        };
        qsizetype length = Scheme.size() + hosts[n].size();
        pieces([&length](auto text) { length += text.size(); });

        QString url;
        url.reserve(length);
        url += Scheme;
        url += hosts[n];
        pieces([&url](auto text) { url += text; });

        engines[n].SubmitURL = std::move(url);
        engines[n].Name = DisplayName(n);
    }
}
