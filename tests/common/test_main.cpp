#include <QApplication>
#include <gtest/gtest.h>
#include <cstdlib>

#include "forms/AppStyle.h"
#include "platform/ErrorBox.h"

int main(int argc, char **argv)
{
    // No display in CI; the browser engine refuses to start as root with its sandbox.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").isEmpty())
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
    Application app(argc, argv);
    ApplyAppStyle(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
