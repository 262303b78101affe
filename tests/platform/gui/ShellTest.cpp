// The desktop's "open": addresses reach the desktop as written, and a failure
// to open one is not reported.

#include <QDesktopServices>
#include <QUrlQuery>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/ErrorBox.h"
#include "platform/gui/Shell.h"

namespace {

// Takes the desktop's place for the schemes the program opens.
class DesktopRecorder : public QObject
{
    Q_OBJECT

public:
    DesktopRecorder()
    {
        for (const char *scheme : {"http", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "Open");
    }
    ~DesktopRecorder() override
    {
        for (const char *scheme : {"http", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    std::vector<QUrl> Opened;

public slots:
    void Open(const QUrl &url) { Opened.push_back(url); }
};

TEST(Shell, HandsTheAddressToTheDesktopAsWritten)
{
    DesktopRecorder desktop;
    ShellOpen(nullptr, QStringLiteral("http://track.example.org/t.dll?AID=1&URL=http%3A%2F%2Fwww%2Ewin%2Eexample%2Ecom%2Fa%2Ehtml"));
    ShellOpen(nullptr, QStringLiteral("mailto:someone@example.com"));
    ASSERT_EQ(desktop.Opened.size(), 2u);

    // The escapes stay escapes: the embedded address is a value of the
    // query, not more of its path, and nothing is escaped twice.
    const QUrl &page = desktop.Opened[0];
    EXPECT_EQ(page.host(), QStringLiteral("track.example.org"));
    EXPECT_EQ(page.path(), QStringLiteral("/t.dll"));
    EXPECT_EQ(QUrlQuery(page).queryItemValue(QStringLiteral("URL"), QUrl::FullyDecoded),
              QStringLiteral("http://www.win.example.com/a.html"));
    EXPECT_FALSE(page.toEncoded().contains("%25"));

    EXPECT_EQ(desktop.Opened[1].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(desktop.Opened[1].path(), QStringLiteral("someone@example.com"));
}

TEST(Shell, TestsCanRecordInsteadOfOpening)
{
    DesktopRecorder desktop;
    QWidget window;
    std::vector<std::pair<QWidget *, QString>> calls;
    SetShellHandler([&](QWidget *parent, const QString &address) { calls.emplace_back(parent, address); });
    ShellOpen(&window, QStringLiteral("http://www.example.com"));
    SetShellHandler({});

    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, &window);
    EXPECT_EQ(calls[0].second, QStringLiteral("http://www.example.com"));
    EXPECT_TRUE(desktop.Opened.empty());
}

TEST(Shell, AnAddressNothingOpensIsNotReported)
{
    std::vector<QString> errors;
    SetErrorBoxHandler([&](const QString &text) { errors.push_back(text); });
    // Not a valid address: the desktop refuses it, and the caller carries on.
    EXPECT_FALSE(ShellUrl(QStringLiteral("http://exa mple.com/")).isValid());
    EXPECT_NO_THROW(ShellOpen(nullptr, QStringLiteral("http://exa mple.com/")));
    SetErrorBoxHandler({});
    EXPECT_TRUE(errors.empty());
}

}  // namespace

#include "ShellTest.moc"
