// The outside links, the "Special Offers!" page and its banners.

#include <QImageReader>
#include <QMovie>
#include <QRegularExpression>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QUrlQuery>

#include <functional>

#include "common/MainWindowTest.h"
#include "forms/Artwork.h"
#include "forms/Links.h"

namespace {

using OutsideLinks = MainWindowTest;

// For each link the test opens its place, either a page of the main window or the About box, and
// checks that the control shows with a hand cursor. It then clicks the control once and expects
// exactly one recorded open, with the link's address and the window it was opened from.
TEST_F(OutsideLinks, EachLinkOpensItsAddressFromItsOwnWindow)
{
    // One clickable link of the program, given as the control's name, how to reach it, the address
    // it must open and the window that must be its parent.
    struct Link
    {
        const char *Name;
        // A function rather than a pointer, so the control is looked up only after its page or the
        // About box has been shown.
        std::function<QWidget *()> Control;
        QWidget *Page;  // the main window's page that shows it
        QString Address;
        // The window the open must name as its parent: the main window for its own pages, the
        // About box for the About links.
        QWidget *Parent;
    };
    // Two controls share each of these addresses: the offer banner and "Join Today!" open one, the
    // second banner and "Signup Today!" the other.
    const QString offer = QLatin1String(Offer_URL);
    const QString referral = QLatin1String(Referral_URL);
    const Link links[] = {
        {"Submit Now! banner", [&] { return form->Image1; }, form->TabSheet4, QLatin1String(Contest_URL), form.get()},
        {"banner 1", [&] { return form->RxGIFAnimator1; }, form->TabSheet5, offer, form.get()},
        {"Join Today!", [&] { return form->Label32; }, form->TabSheet5, offer, form.get()},
        {"banner 2", [&] { return form->RxGIFAnimator2; }, form->TabSheet5, referral, form.get()},
        {"Signup Today!", [&] { return form->Label22; }, form->TabSheet5, referral, form.get()},
        {"About: mail", [&] { return form3->Label3; }, nullptr, QStringLiteral("mailto:%1").arg(QLatin1String(Mail_Address)), form3},
        {"About: homepage", [&] { return form3->Label4; }, nullptr, QLatin1String(Homepage_URL), form3},
    };
    for (const Link &link : links) {
        SCOPED_TRACE(link.Name);
        // A null page marks an About box link, so the box is opened through its menu action
        // instead.
        if (link.Page)
            form->PageControl1->setCurrentWidget(link.Page);
        else
            form->About1->trigger();
        QWidget *control = link.Control();
        // An assert rather than an expect, because a click on a hidden control proves nothing
        // about the link.
        ASSERT_TRUE(control->isVisible());
        EXPECT_EQ(control->cursor().shape(), Qt::PointingHandCursor);

        // Cleared before each click so that the count covers this click alone; a count of two
        // would mean one click opened the address twice.
        opened.clear();
        QTest::mouseClick(control, Qt::LeftButton);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].Address, link.Address);
        EXPECT_EQ(opened[0].Parent, link.Parent);

        // The About box is closed through its own button, so that the next About entry opens it
        // afresh through the menu.
        if (!link.Page)
            QTest::mouseClick(form3->SpeedButton1, Qt::LeftButton);
    }
}

// The banners are animations, so each frame is shown in turn and clicked once; every frame must
// open the banner's address.
TEST_F(OutsideLinks, BannerOpensItsAddressInEveryFrame)
{
    // The page must be current because the banners play only while it shows.
    form->PageControl1->setCurrentWidget(form->TabSheet5);
    for (LinkLabel *banner : {form->RxGIFAnimator1, form->RxGIFAnimator2}) {
        QMovie *movie = banner->movie();
        ASSERT_NE(movie, nullptr);
        for (int frame = 0; frame < movie->frameCount(); ++frame) {
            ASSERT_TRUE(movie->jumpToFrame(frame));
            opened.clear();
            // The click point moves diagonally with the frame so that no single spot has to be
            // hot. Frame 0 is clicked at (5, 120) and frame 1 at (14, 111). Frame 12, the last of
            // the 13-frame banner, is clicked at (113, 12), still inside the 125 x 125 image.
            QTest::mouseClick(banner, Qt::LeftButton, {}, QPoint(5 + frame * 9, 120 - frame * 9));
            EXPECT_EQ(opened.size(), 1u) << banner->objectName().toStdString() << " frame " << frame;
        }
    }
}

TEST_F(OutsideLinks, ADoubleClickOpensTheLinkOnceAndARightClickNot)
{
    form->PageControl1->setCurrentWidget(form->TabSheet5);
    // What the window system sends for a double-click.
    QWidget *link = form->Label32;
    const QPointF at(5, 5);
    // The events are built by hand so that the label gets exactly the sequence press, release,
    // double-click, release. A second click does not arrive as a second press, and two presses
    // with two releases must still give one open.
    const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        // The button that changed is always the left one; the held buttons are empty on each
        // release, as they are after a real release.
        QMouseEvent event(type, at, link->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(link, &event);
    };
    opened.clear();
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(opened.size(), 1u);

    opened.clear();
    // A right click must open nothing.
    QTest::mouseClick(form->Label32, Qt::RightButton);
    EXPECT_TRUE(opened.empty());
}

// Each address, a setting, has the fixed form of its link: scheme, host,
// page and query as the linked service reads them.
TEST(LinkAddresses, HaveTheirFixedForm)
{
    // One or more dot-terminated labels of lower-case letters, digits or hyphens, then a top-level
    // part of two or more letters. For example "a.b.cd" matches, while a bare "localhost" does
    // not.
    const QString host = QStringLiteral("(?:[a-z0-9-]+\\.)+[a-z]{2,}");
    const struct
    {
        const char *Name;
        const char *Address;
        QString Form;
    } addresses[] = {
        {"Offer_URL", Offer_URL, QStringLiteral("http://%1/[^?]+\\.asp\\?a=[0-9]+").arg(host)},
        {"Referral_URL", Referral_URL, QStringLiteral("http://%1/[^?]+\\.asp\\?a=quillfern").arg(host)},
        {"Contest_URL", Contest_URL,
         QStringLiteral("http://%1/track/track\\.dll\\?AID=[0-9]+&PID=[0-9]+&URL=http%3A%2F%2F[^:/.]+").arg(host)},
        {"Homepage_URL", Homepage_URL, QStringLiteral("http://%1").arg(host)},
        {"Mail_Address", Mail_Address, QStringLiteral("[a-z0-9.]+@%1").arg(host)},
    };
    for (const auto &a : addresses) {
        // Anchored, so the whole address must match the form and not just a part of it.
        const QRegularExpression form(QRegularExpression::anchoredPattern(a.Form));
        EXPECT_TRUE(form.match(QLatin1String(a.Address)).hasMatch()) << a.Name << ": " << a.Address;
    }

    // The prize draw's own address comes back whole once decoded.
    const QString embedded = QUrlQuery(QUrl(QLatin1String(Contest_URL))).queryItemValue(QStringLiteral("URL"), QUrl::FullyDecoded);
    // Strict mode makes the parse fail on characters a URL may not hold, so a badly decoded query
    // value shows up as invalid.
    const QUrl draw(embedded, QUrl::StrictMode);
    EXPECT_TRUE(draw.isValid()) << embedded.toStdString();
    EXPECT_EQ(draw.scheme(), QStringLiteral("http"));
    // The embedded address's host must fit the same host pattern as the outer addresses.
    EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(host)).match(draw.host()).hasMatch());
}

using SpecialOffers = MainWindowTest;

TEST_F(SpecialOffers, BannersAreTheirAnimationsAndTheContestBannerIsStill)
{
    struct Banner
    {
        LinkLabel *Label;
        QString File;
        int Frames;
        int MinDelay, MaxDelay;  // ms
    };
    // The first banner has 4 frames of exactly 1000 ms each. The second has 13 frames, each
    // between 200 and 2000 ms.
    for (const Banner &b : {Banner{form->RxGIFAnimator1, Artwork::OfferBanner, 4, 1000, 1000},
                            Banner{form->RxGIFAnimator2, Artwork::AffiliateBanner, 13, 200, 2000}}) {
        SCOPED_TRACE(b.Label->objectName().toStdString());
        ASSERT_NE(b.Label->movie(), nullptr);
        // The label plays the artwork file itself, not a copy.
        EXPECT_EQ(b.Label->movie()->fileName(), b.File);

        // A separate movie is used for seeking, so jumping through frames does not disturb the
        // banner that is playing.
        QMovie movie(b.File);
        ASSERT_TRUE(movie.isValid());
        EXPECT_EQ(movie.frameCount(), b.Frames);
        EXPECT_EQ(movie.loopCount(), -1);  // endless
        // QMovie takes its own decoding time off the delay it reports, so
        // the delays stored in the file are read with the image reader.
        QImageReader frames(b.File);
        for (int frame = 0; frame < b.Frames; ++frame) {
            SCOPED_TRACE(frame);
            ASSERT_TRUE(movie.jumpToFrame(frame));
            EXPECT_EQ(movie.currentImage().size(), QSize(125, 125));
            // Each read moves the reader one frame on, in step with the movie's frame. The delay
            // then asked for belongs to the frame just read.
            ASSERT_FALSE(frames.read().isNull());
            EXPECT_GE(frames.nextImageDelay(), b.MinDelay);
            EXPECT_LE(frames.nextImageDelay(), b.MaxDelay);
        }
    }

    // The contest banner is a still GIF: one image of 150 x 40, shown by the label at that same
    // size.
    QImageReader contest(Artwork::ContestBanner);
    EXPECT_EQ(contest.format(), QByteArray("gif"));
    EXPECT_EQ(contest.imageCount(), 1);
    EXPECT_EQ(contest.size(), QSize(150, 40));
    EXPECT_EQ(form->Image1->pixmap().size(), QSize(150, 40));
}

TEST_F(SpecialOffers, BannersPlayOnlyWhileThePageShows)
{
    QMovie *banners[] = {form->RxGIFAnimator1->movie(), form->RxGIFAnimator2->movie()};
    ASSERT_NE(banners[0], nullptr);
    ASSERT_NE(banners[1], nullptr);
    // The page must not be current at the start, or the first state check would prove nothing.
    ASSERT_NE(form->PageControl1->currentWidget(), form->TabSheet5);
    for (QMovie *movie : banners)
        EXPECT_NE(movie->state(), QMovie::Running);

    form->PageControl1->setCurrentWidget(form->TabSheet5);
    for (QMovie *movie : banners)
        EXPECT_EQ(movie->state(), QMovie::Running);
    // The first frame shows as soon as the page opens, not one delay later.
    for (QMovie *movie : banners) {
        // Frame 0 with a full 125 x 125 pixmap shows that the first frame is already decoded when
        // the page opens.
        EXPECT_EQ(movie->currentFrameNumber(), 0);
        EXPECT_EQ(movie->currentPixmap().size(), QSize(125, 125));
    }

    // Leaving the page pauses the banners rather than stopping them, and returning to it resumes
    // them.
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    for (QMovie *movie : banners)
        EXPECT_EQ(movie->state(), QMovie::Paused);
    form->PageControl1->setCurrentWidget(form->TabSheet5);
    for (QMovie *movie : banners)
        EXPECT_EQ(movie->state(), QMovie::Running);
}

TEST_F(SpecialOffers, PageTexts)
{
    // Doubled and trailing blanks belong to the text and are compared exactly.
    EXPECT_EQ(form->Label34->text(),
              QStringLiteral("If you have  a  website,  you  can  turn it  into  extra  money  by \n"
                             "giving   away   free   trials,   samples,   sweepstakes,  coupons,\n"
                             "catalogs, and a variety of other offers.  Join the fastest growing\n"
                             "Affiliate  Network  on   the   Internet  and  watch  your  revenue \n"
                             "stream grow!"));
    EXPECT_EQ(form->Label30->text(), QStringLiteral("J O I N   T H E   A F F I L I A T E   N E T W O R K "));
    EXPECT_EQ(form->Label32->text(), QStringLiteral("Join Today!"));
    EXPECT_EQ(form->Label22->text(), QStringLiteral("Signup Today!"));

    // Our own heading and copy, in the same manner: spaced capitals with
    // three blanks between words and one after; five lines.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(?:[A-Z] )+(?:  (?:[A-Z] )+)+$")).match(form->Label21->text()).hasMatch())
        << form->Label21->text().toStdString();
    // Five lines means four line breaks.
    EXPECT_EQ(form->Label31->text().count(QLatin1Char('\n')), 4);
    // Rich text would fold each run of blanks into one, so every spaced heading and copy text must
    // be plain.
    for (QLabel *label : {form->Label21, form->Label30, form->Label31, form->Label34})
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();  // blanks kept as typed
}

// Every text of the page, of the About box and of the contest banner fits its
// place in the layout, with the fonts the program uses.
TEST_F(SpecialOffers, NoTextHereOrInTheAboutBoxIsClipped)
{
    // The page is made current so that its labels carry laid-out sizes.
    form->PageControl1->setCurrentWidget(form->TabSheet5);
    QList<QLabel *> labels = form->TabSheet5->findChildren<QLabel *>();
    // The labels of the About box and the contest banner's label are checked along with the page's
    // own.
    labels << form3->findChildren<QLabel *>() << form->Image1;
    for (QLabel *label : labels) {
        if (label->movie())
            continue;  // the banners: checked by size above
        // The size hint is what the text needs in its font; a hint larger than the label's
        // geometry means the text is cut.
        const QSize need = label->sizeHint();
        EXPECT_LE(need.width(), label->width()) << label->objectName().toStdString();
        EXPECT_LE(need.height(), label->height()) << label->objectName().toStdString();
    }
}

}  // namespace
