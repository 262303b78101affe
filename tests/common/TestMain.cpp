// The main of every test binary. Built four times: without widgets for the
// tests of the core library, with the application object of platform/gui for
// the platform's windows, with the program's look for the forms, and without
// any application object for the tests of start-up, which start the program
// themselves.

#include <gtest/gtest.h>

#include "common/QtWarnings.h"

#if defined(TARNWICK_TEST_WIDGETS)
#include "platform/gui/ErrorBox.h"
#elif !defined(TARNWICK_TEST_PROGRAM)
#include <QCoreApplication>
#endif
#if defined(TARNWICK_TEST_FORMS)
#include "forms/AppStyle.h"
#endif
#if defined(TARNWICK_TEST_PROGRAM)
#include <QtGlobal>

#include "app/StartUp.h"
#endif

int main(int argc, char **argv)
{
#if defined(TARNWICK_TEST_PROGRAM)
    // Started again by a test of start-up: the program itself, as its own
    // main() runs it, worked by the test that started it (tests/app/).
    if (qEnvironmentVariableIsSet("TARNWICK_TEST_RUN_PROGRAM"))
        return RunProgram(argc, argv);
#endif
#if defined(TARNWICK_TEST_WIDGETS)
    // No display in CI; the browser engine refuses to start as root with its sandbox.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
    Application app(argc, argv);
#elif !defined(TARNWICK_TEST_PROGRAM)
    QCoreApplication app(argc, argv);
#endif
#if defined(TARNWICK_TEST_FORMS)
    ApplyAppStyle(app);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    FailTestsOnBrokenConnections();
    return RUN_ALL_TESTS();
}
