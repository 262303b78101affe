/*
 * Checks the catalogue of submission engines against a fixed table: for each engine numbered 1 to
 * EngineCount, the tick-box caption, the display name and the submit address that RebuildEngines
 * builds from a filled and from an empty profile. Further tests swap the host table to show that
 * each host lands only in its own engine's address. Others check that user values are
 * percent-encoded as UTF-8, so they cannot add query keys, and that whatUseek's key number follows
 * the chosen item. The last shows that a rebuild keeps each engine's Selected flag while replacing
 * its name and address.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "engines/Catalogue.h"

namespace {

// A profile with a different value in every field, as the window would hold it
// after "Submit".
SubmitValues FilledProfile()
{
    // Each field is set through the ProjectText index, except Full_Name and whatUseek_ItemIndex,
    // which are plain members set at the end.
    SubmitValues v;
    v[ProjectText::Title] = "Acme Tools";
    v[ProjectText::URL] = "http://acme.example/";
    // The CR LF line break travels as %0D%0A, in Google's dq, Direct Hit's keys and every other
    // keywords value.
    v[ProjectText::KeyWords] = "tools\r\nhammers";
    v[ProjectText::Description] = "Fine tools.";
    v[ProjectText::Company] = "Acme";
    v[ProjectText::Email] = "jane@acme.example";
    v[ProjectText::First_Name] = "Jane";
    v[ProjectText::Last_Name] = "Doe";
    v[ProjectText::Street] = "1 Main St";
    v[ProjectText::City] = "Springfield";
    v[ProjectText::State] = "IL";
    v[ProjectText::Zip] = "62701";
    // Country_ID feeds the Excite-style country=US; Country feeds InfoHiway and Yellow Pages as
    // United%20States.
    v[ProjectText::Country_ID] = "US";
    v[ProjectText::Country] = "United States";
    v[ProjectText::Phone] = "555-0100";
    v[ProjectText::Fax] = "555-0101";
    // The trailing blank is kept and sent: Excite's address carries language=French%20.
    v[ProjectText::Excite_Lang] = "French ";
    v[ProjectText::Excite_Cat] = "Autos ";
    v[ProjectText::Magellan_Lang] = "German";
    v[ProjectText::Magellan_Cat] = "Games";
    // As with French above, the blank survives into Web Crawler's language=Italian%20.
    v[ProjectText::WebCraw_Lang] = "Italian ";
    v[ProjectText::WebCraw_Cat] = "Careers";
    v[ProjectText::Jayde_Cat] = "Bus MLM";
    v[ProjectText::Yellow_Cat] = "Internet";
    // The slash is encoded, so Worldshopping gets Category=Internet%2FWeb_Hosting.
    v[ProjectText::Shopping_Cat] = "Internet/Web_Hosting";
    v[ProjectText::TotalSeek_Cat] = "Sports/Golf";
    // Full_Name is separate from First_Name and Last_Name: Jayde, Info Space and others send it as
    // N, while WebsMostLinked sends fname=Jane&lname=Doe.
    v.Full_Name = "Jane Doe";
    // These codes are sent as they are: CatID=16 for AllDeal, category=1266052 for MSN Search and
    // chk18=363 for whatUseek.
    v[ProjectText::AllDeal_Code] = "16";
    v[ProjectText::MSN_Code] = "1266052";
    v[ProjectText::whatUseek_Code] = "363";
    // Item 17 gives whatUseek's key name chk18: the key number is the index plus one.
    v.whatUseek_ItemIndex = 17;
    return v;
}

// Nothing typed, nothing chosen; "Submit" made the full name one blank.
SubmitValues EmptyProfile()
{
    SubmitValues v;
    // The lone blank travels as %20, so the empty addresses read name=%20, NAME=%20, contact=%20
    // and Contact Name=%20 instead of an empty value.
    v.Full_Name = " ";
    return v;
}

// The filled profile's values as they travel.
#define U "http%3A%2F%2Facme.example%2F"
// These pieces join the literals around them by string-literal concatenation and are undefined
// again after the table; @ travels as %40.
#define E "jane%40acme.example"
// A blank in a user value becomes %20, never '+'.
#define T "Acme%20Tools"
#define K "tools%0D%0Ahammers"
// The period is unreserved and stays as itself.
#define D "Fine%20tools."
#define N "Jane%20Doe"

// One row per engine: its number, its tick-box caption, and the exact SubmitURL expected from
// FilledProfile and from EmptyProfile.
struct EngineCase
{
    int engine;
    // Some captions end in a blank, which TickBoxCaption keeps and DisplayName drops.
    const char *caption;
    const char *filled;
    const char *empty;
};

// Rows run in engine order. The fixed parts of each template are not encoded, spaces in keys such
// as Contact Name and in Submit=Add URL included; only the values put into them are.
const EngineCase Cases[] = {
    {1, "Altavista",
     "http://add-url.altavista.com/cgi-bin/newurl?ad=1&q=" U,
     "http://add-url.altavista.com/cgi-bin/newurl?ad=1&q="},
    {2, "Lycos",
     "http://www.lycos.com/cgi-bin/spider_now.pl?query=" U "&email=" E,
     "http://www.lycos.com/cgi-bin/spider_now.pl?query=&email="},
    {3, "Excite",
     "http://www.excite.com/cgi/add_url_new.cgi?Service=excite&url=" U "&email=" E
     "&language=French%20&country=US&channel=Autos%20&look=excite",
     "http://www.excite.com/cgi/add_url_new.cgi?Service=excite&url=&email=&language=&country=&channel="
     "&look=excite"},
    {4, "Google",
     "http://www.google.com/addurl?q=" U "&dq=" K,
     "http://www.google.com/addurl?q=&dq="},
    {5, "HotBot",
     "http://hotbot.lycos.com/addurl.asp?MM=1&success_page=http://hotbot.lycos.com/addurl.asp"
     "&failure_page=http://hotbot.lycos.com/help/oops.asp&ACTION=subscribe&SOURCE=hotbot"
     "&redirect=http://hotbot.lycos.com/addurl2.html&newurl=" U "&email=" E,
     "http://hotbot.lycos.com/addurl.asp?MM=1&success_page=http://hotbot.lycos.com/addurl.asp"
     "&failure_page=http://hotbot.lycos.com/help/oops.asp&ACTION=subscribe&SOURCE=hotbot"
     "&redirect=http://hotbot.lycos.com/addurl2.html&newurl=&email="},
    {6, "Magellan",
     "http://www.excite.com/cgi/add_url_new.cgi?Service=magellan&url=" U "&email=" E
     "&language=German&country=US&channel=Games&look=excite",
     "http://www.excite.com/cgi/add_url_new.cgi?Service=magellan&url=&email=&language=&country=&channel="
     "&look=excite"},
    {7, "Scrub The Web",
     "http://www.scrubtheweb.com//cgi-bin/addurl.cgi?Email=" E "&URL=" U,
     "http://www.scrubtheweb.com//cgi-bin/addurl.cgi?Email=&URL="},
    {8, "Jayde Online",
     "http://www.jayde.com/cgi-bin/addurl.cgi?name=" N "&email=" E "&sname=" T "&URL=" U
     "&cat=Bus%20MLM&desc=" D,
     "http://www.jayde.com/cgi-bin/addurl.cgi?name=%20&email=&sname=&URL=&cat=&desc="},
    {9, "All the Web ",
     "http://www.alltheweb.com/add_url.php3?url=" U "&email=" E "&Submit=Add URL",
     "http://www.alltheweb.com/add_url.php3?url=&email=&Submit=Add URL"},
    {10, "Aeiwi ",
     "http://www.aeiwi.com/cgi-bin/submit?url=" U "&email=" E,
     "http://www.aeiwi.com/cgi-bin/submit?url=&email="},
    {11, "Info Seek",
     "http://www.infoseek.com/AddUrl/AddingURL?url=" U "&CAT=Add/Update Site",
     "http://www.infoseek.com/AddUrl/AddingURL?url=&CAT=Add/Update Site"},
    {12, "Super Snooper",
     "http://www.supersnooper.com/AddURL.dll?URL=" U "&EMail=" E,
     "http://www.supersnooper.com/AddURL.dll?URL=&EMail="},
    {13, "Direct Hit",
     "http://www.directhit.com/fcgi-bin/DirectHitWeb.fcg?fmt=disp&template=addurl&src=DH_ADDURL&URL=" U
     "&email=" E "&keys=" K "&submit=Submit!",
     "http://www.directhit.com/fcgi-bin/DirectHitWeb.fcg?fmt=disp&template=addurl&src=DH_ADDURL&URL="
     "&email=&keys=&submit=Submit!"},
    {14, "Voila ",
     "http://www.voila.com/Submit/addurl?lg=UK&url=" U "&email=" E,
     "http://www.voila.com/Submit/addurl?lg=UK&url=&email="},
    {15, "Info Space",
     "http://192.0.2.15/homepage?hidden=" U "&title2=" T "&org=Acme&city2=Springfield&state2=IL&country2=US"
     "&NAME=" N "&email2=" E "&descrip2=" D "&keywords=" K "&SUBMIT2=Submit",
     "http://192.0.2.15/homepage?hidden=&title2=&org=&city2=&state2=&country2=&NAME=%20&email2=&descrip2="
     "&keywords=&SUBMIT2=Submit"},
    {16, "Splat",
     "http://www.splat.com/cgi-bin/submit.cgi?url=" U "&title=" T "&description=" D "&keywords=" K
     "&email=" E,
     "http://www.splat.com/cgi-bin/submit.cgi?url=&title=&description=&keywords=&email="},
    {17, "Northern Light ",
     "http://www.northernlight.com/cgi-bin/urlsubmit.pl?page=" U "&contact=" N "&email=" E,
     "http://www.northernlight.com/cgi-bin/urlsubmit.pl?page=&contact=%20&email="},
    {18, "Web Crawler",
     "http://www.webcrawler.com/cgi-bin/add_url_new.cgi?Service=webcrawler&url=" U "&email=" E
     "&language=Italian%20&country=US&channel=Careers&look=excite",
     "http://www.webcrawler.com/cgi-bin/add_url_new.cgi?Service=webcrawler&url=&email=&language=&country="
     "&channel=&look=excite"},
    {19, "InfoHiway ",
     "http://www.infohiway.com/cgi-bin/addlist.cgi?name=" N "&email=" E "&url=" U "&pname=" T "&desc=" D
     "&keyw=" K "&city=Springfield&state=IL&country=United%20States&wr=w",
     "http://www.infohiway.com/cgi-bin/addlist.cgi?name=%20&email=&url=&pname=&desc=&keyw=&city=&state="
     "&country=&wr=w"},
    {20, "WebsMostLinked",
     "http://www.websmostlinked.com/cgi-bin/urlsub.cgi?fname=Jane&lname=Doe&url=" U "&email=" E
     "&ktj=OFF&B1=Submit",
     "http://www.websmostlinked.com/cgi-bin/urlsub.cgi?fname=&lname=&url=&email=&ktj=OFF&B1=Submit"},
    {21, "AllDeal.com ",
     "http://www.alldeal.com/add_site/addLink.asp?linkTitle=" T "&linkURL=" U "&mode=other&CatID=16"
     "&useremail=" E "&linkdesc=" D "&subscribe=OFF",
     "http://www.alldeal.com/add_site/addLink.asp?linkTitle=&linkURL=&mode=other&CatID=&useremail="
     "&linkdesc=&subscribe=OFF"},
    {22, "iWon.com",
     "http://www.iwon.com/search/web/addurl.asp?AddURL=" U "&email=" E "&todo=add",
     "http://www.iwon.com/search/web/addurl.asp?AddURL=&email=&todo=add"},
    {23, "Infomak ",
     "http://www.infomak.com?url=" U "&email=" E,
     "http://www.infomak.com?url=&email="},
    {24, "WhatsNew.com ",
     "http://www.whatsnew.com/cgi-bin/addurl?NEWURL=" U "&EMAIL=" E "&Submit=Add+URL",
     "http://www.whatsnew.com/cgi-bin/addurl?NEWURL=&EMAIL=&Submit=Add+URL"},
    {25, "Yellow Pages ",
     "http://www.yellowpages.com/cgi-bin/e-board/addurl1.cgi?Website_Title1=" T "&Website_url=" U
     "&Website_Email=" E "&Website_description=" D "&key_1=" K "&Classification=Internet&BI_Name=" N
     "&BI_CompanyName=Acme&BI_Phone=555-0100&BI_Fax=555-0101&BI_Address=1%20Main%20St&BI_City=Springfield"
     "&BI_State=IL&BI_Zip=62701&BI_Country=United%20States&BI_CountryCode=US&action=Submit",
     "http://www.yellowpages.com/cgi-bin/e-board/addurl1.cgi?Website_Title1=&Website_url=&Website_Email="
     "&Website_description=&key_1=&Classification=&BI_Name=%20&BI_CompanyName=&BI_Phone=&BI_Fax="
     "&BI_Address=&BI_City=&BI_State=&BI_Zip=&BI_Country=&BI_CountryCode=&action=Submit"},
    {26, "Worldshopping",
     "http://www.worldshopping.com/nlinks/add.cgi?Title=" T "&URL=" U "&Category=Internet%2FWeb_Hosting"
     "&Description=" D "&Contact Name=" N "&Contact Email=" E,
     "http://www.worldshopping.com/nlinks/add.cgi?Title=&URL=&Category=&Description=&Contact Name=%20"
     "&Contact Email="},
    {27, "OneSeek",
     "http://www.oneseek.com/cgi-bin/addurl.cgi?site=oneseek&url=" U "&S1=" D,
     "http://www.oneseek.com/cgi-bin/addurl.cgi?site=oneseek&url=&S1="},
    {28, "Total SEEK ",
     "http://www.totalseek.com/cgi-bin/add.cgi?Title=" T "&URL=" U "&Category=Sports%2FGolf&Description=" D
     "&Contact Name=" N "&Contact Email=" E,
     "http://www.totalseek.com/cgi-bin/add.cgi?Title=&URL=&Category=&Description=&Contact Name=%20"
     "&Contact Email="},
    {29, "MSN Search",
     "http://submitit.bcentral.com/system/msnaddpublicbeta.cfm?delete=0&localetag=en-us&url=" U
     "&category=1266052&email=" E "&title=" T "&description=" D,
     "http://submitit.bcentral.com/system/msnaddpublicbeta.cfm?delete=0&localetag=en-us&url=&category="
     "&email=&title=&description="},
    {30, "whatUseek",
     "http://www.whatuseek.com/cgi-bin/addurl.go?url=" U "&email=" E "&chk18=363&Dem102=202"
     "&submit=Add This URL",
     "http://www.whatuseek.com/cgi-bin/addurl.go?url=&email=&chk0=&Dem102=202&submit=Add This URL"},
    {31, "EuroSeek",
     "http://www.euroseek.com/page.php?page=postsite&url=" U,
     "http://www.euroseek.com/page.php?page=postsite&url="},
    {32, "Go.com",
     "http://www.go.com/AddUrl/AddingURL?url=" U "&CAT=Add/Update Site&sv=AD&lk=noframes",
     "http://www.go.com/AddUrl/AddingURL?url=&CAT=Add/Update Site&sv=AD&lk=noframes"},
};

#undef U
#undef E
#undef T
#undef K
#undef D
#undef N

TEST(Catalogue, EveryEngineNameAndAddress)
{
    // Two tables built from opposite profiles, so each row's two addresses are checked in one
    // pass.
    EngineTable filled, empty;
    RebuildEngines(filled, FilledProfile());
    RebuildEngines(empty, EmptyProfile());

    // An engine without a row, or a row too many, stops the build here.
    static_assert(sizeof Cases / sizeof Cases[0] == EngineCount);
    for (const EngineCase &c : Cases) {
        // The engine number is shown with any failure inside the loop.
        SCOPED_TRACE(c.engine);
        QString caption = QString::fromUtf8(c.caption);
        EXPECT_EQ(TickBoxCaption(c.engine), caption);
        // The name is the caption without its trailing blank.
        if (caption.endsWith(' '))
            caption.chop(1);
        EXPECT_EQ(DisplayName(c.engine), caption);
        // RebuildEngines fills Name with the display name, not the caption.
        EXPECT_EQ(filled[c.engine].Name, caption);
        EXPECT_EQ(filled[c.engine].SubmitURL, QString::fromUtf8(c.filled));
        EXPECT_EQ(empty[c.engine].SubmitURL, QString::fromUtf8(c.empty));
    }
}

TEST(Catalogue, ExciteAndMagellanShareAHostAndInfoSpaceIsServedByAddress)
{
    const HostTable &hosts = EngineHosts();
    // Excite and Magellan share one host, and the loop shows that no other engine uses it.
    EXPECT_EQ(hosts[3], hosts[6]);
    for (int n = 1; n <= EngineCount; ++n) {
        if (n != 3 && n != 6) {
            EXPECT_NE(hosts[n], hosts[3]) << n;
        }
    }
    // Info Space's host is a dotted IPv4 address: exactly four parts, each a number from 0 to 255.
    const QStringList parts = hosts[15].split('.');
    ASSERT_EQ(parts.size(), 4);
    for (const QString &p : parts) {
        bool ok = false;
        const int octet = p.toInt(&ok);
        EXPECT_TRUE(ok && octet >= 0 && octet <= 255) << qPrintable(p);
    }
}

// Each engine on its own host: the host lands where it belongs and nowhere else.
TEST(Catalogue, EachAddressCarriesItsOwnEnginesHost)
{
    HostTable hosts;
    for (int n = 1; n <= EngineCount; ++n)
        hosts[n] = QStringLiteral("e%1.test").arg(n);
    EngineTable engines;
    // The third argument replaces the host table that the addresses are built with.
    RebuildEngines(engines, FilledProfile(), hosts);

    for (int n = 1; n <= EngineCount; ++n) {
        SCOPED_TRACE(n);
        const QString url = engines[n].SubmitURL;
        const QString own = QStringLiteral("http://e%1.test").arg(n);
        ASSERT_TRUE(url.startsWith(own));
        // Infomak's query follows the host directly; Scrub The Web has "//".
        const QChar next = url.at(own.size());
        EXPECT_EQ(next, n == 23 ? QChar('?') : QChar('/'));
        // HotBot's template names its host four times: in the address itself, success_page,
        // failure_page and redirect.
        EXPECT_EQ(url.count(QStringLiteral(".test")), n == 5 ? 4 : 1);
    }
    // The double slash after Scrub The Web's host belongs to its template and must survive the
    // swap.
    EXPECT_TRUE(engines[7].SubmitURL.startsWith("http://e7.test//cgi-bin/addurl.cgi?"));
    EXPECT_EQ(engines[5].SubmitURL.count("http://e5.test/"), 4);
}

TEST(Catalogue, BuildsAgainstALocalServerAndLeavesTheRealHostsAlone)
{
    // Read before the rebuild, so the last check proves that building against another table left
    // EngineHosts unchanged.
    const QString realHotBot = EngineHosts()[5];
    EngineTable engines;
    // SameHostForAll gives a table with this host, port included, for every engine.
    RebuildEngines(engines, FilledProfile(), SameHostForAll("127.0.0.1:8080"));
    for (int n = 1; n <= EngineCount; ++n)
        EXPECT_TRUE(engines[n].SubmitURL.startsWith("http://127.0.0.1:8080")) << n;
    // All four HotBot hosts move to the local server, not only the first.
    EXPECT_EQ(engines[5].SubmitURL.count("127.0.0.1:8080"), 4);
    EXPECT_EQ(EngineHosts()[5], realHotBot);
}

TEST(Catalogue, UserValuesArePercentEncodedAsUtf8)
{
    // Each case pairs the typed text with the form it takes in the address.
    const struct
    {
        const char *typed;
        const char *sent;
    } cases[] = {
        {"&", "%26"},
        {"#", "%23"},
        {"+", "%2B"},
        {"%", "%25"},
        {"=", "%3D"},
        {" ", "%20"},
        {"\r\n", "%0D%0A"},
        {"\xC3\xA9", "%C3%A9"},          // é
        {"\xE2\x82\xAC", "%E2%82%AC"},  // €
        {"\xF0\x9F\x98\x80", "%F0%9F%98%80"},  // outside the BMP: one code point, four bytes
        {"?/:@", "%3F%2F%3A%40"},
        {"{Email}", "%7BEmail%7D"},  // a typed brace is not a placeholder
        {"AZaz09-._~", "AZaz09-._~"},
        {"", ""},
    };
    // Altavista's query carries the URL alone, at its end.
    const QString query = QStringLiteral("http://%1/cgi-bin/newurl?ad=1&q=").arg(EngineHosts()[1]);
    // Each case starts from a fresh SubmitValues with only the URL set, so nothing else can enter
    // Altavista's address.
    for (const auto &c : cases) {
        SubmitValues v;
        v[ProjectText::URL] = QString::fromUtf8(c.typed);
        EngineTable engines;
        RebuildEngines(engines, v);
        // The encoded form is plain ASCII; the empty case yields the bare prefix.
        EXPECT_EQ(engines[1].SubmitURL, query + QString::fromLatin1(c.sent)) << c.typed;
    }
}

// The typed characters reach the engine as themselves instead of breaking the query.
TEST(Catalogue, TypedSpecialCharactersStayInsideTheirValue)
{
    // Jayde's template has six keys (name, email, sname, URL, cat, desc), so five ampersands
    // separate them.
    SubmitValues v = EmptyProfile();
    v[ProjectText::Title] = QString::fromUtf8("A&B #1 + 100% = caf\xC3\xA9\r\n");
    // A typed text that looks like a placeholder must arrive as %7BEmail%7D instead of being
    // replaced by a value.
    v[ProjectText::Email] = "{Email}";
    EngineTable engines;
    RebuildEngines(engines, v);
    EXPECT_TRUE(engines[8].SubmitURL.contains("&email=%7BEmail%7D&sname=A%26B%20%231%20%2B%20100%25%20%3D%20caf%C3%A9%0D%0A&URL=&"))
        << qPrintable(engines[8].SubmitURL);
    // Exactly the template's own keys remain.
    EXPECT_EQ(engines[8].SubmitURL.count('&'), 5);
    // The typed # went out as %23, so no fragment cuts the address short.
    EXPECT_FALSE(engines[8].SubmitURL.contains('#'));
}

TEST(Catalogue, WhatUseekKeyNumberFollowsTheChosenItemAndTheCodeIsTakenApart)
{
    const struct
    {
        int itemIndex;
        const char *code;
        const char *expected;
    } cases[] = {
        {-1, "", "&chk0=&"},
        {-1, "363", "&chk0=363&"},  // code still loaded, nothing chosen
        {0, "15", "&chk1=15&"},
        {3, "15", "&chk4=15&"},  // number and code are taken independently
        {17, "363", "&chk18=363&"},
    };
    // Index -1 gives chk0; otherwise the key is chk followed by the index plus one, so 0 gives
    // chk1 and 17 gives chk18.
    for (const auto &c : cases) {
        SubmitValues v = EmptyProfile();
        v.whatUseek_ItemIndex = c.itemIndex;
        // The code is the key's value whatever the index, so index 3 with code 15 gives chk4=15.
        v[ProjectText::whatUseek_Code] = c.code;
        EngineTable engines;
        RebuildEngines(engines, v);
        EXPECT_TRUE(engines[30].SubmitURL.contains(c.expected)) << qPrintable(engines[30].SubmitURL);
    }
}

TEST(Catalogue, RebuildKeepsSelectedAndReplacesEveryAddress)
{
    EngineTable engines;
    for (int n = 1; n <= EngineCount; ++n) {
        // Engines 3, 6, 9 and so on up to 30 are ticked, and the rebuild must leave exactly these
        // ticked.
        engines[n].Selected = (n % 3 == 0);
        // "stale" matches no name or address the rebuild writes, so any entry left untouched is
        // caught.
        engines[n].Name = "stale";
        engines[n].SubmitURL = "stale";
    }
    RebuildEngines(engines, FilledProfile());
    for (int n = 1; n <= EngineCount; ++n) {
        EXPECT_EQ(engines[n].Selected, n % 3 == 0) << n;
        EXPECT_NE(engines[n].Name, "stale") << n;
        EXPECT_TRUE(engines[n].SubmitURL.startsWith("http://")) << n;
    }
}

}  // namespace
