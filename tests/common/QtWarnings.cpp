/*
 * Chains a Qt message handler in front of the one installed before it, which still gets each
 * message. A warning naming a missing signal or slot then fails the running test.
 */
#include "common/QtWarnings.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

QtMessageHandler previousHandler = nullptr;

bool IsBrokenConnection(const QString &message)
{
    return message.contains(QLatin1String("No such slot")) || message.contains(QLatin1String("No such signal"));
}

void CheckMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    previousHandler(type, context, message);
    if (type != QtWarningMsg || !IsBrokenConnection(message))
        return;
    if (::testing::UnitTest::GetInstance()->current_test_info()) {
        ADD_FAILURE() << "Qt: " << message.toStdString();
        return;
    }
    // Outside any test (a suite's set-up): the run itself fails.
    std::fprintf(stderr, "A connection names a signal or slot that does not exist.\n");
    // _Exit ends at once, without exit handlers or global destructors.
    std::_Exit(1);
}

}  // namespace

void FailTestsOnBrokenConnections()
{
    previousHandler = qInstallMessageHandler(CheckMessage);
}
