#include <QObject>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// A connection by name, as the .ui files make them, to a slot that is not there.
void ConnectToAMissingSlot()
{
    QObject sender;
    QObject receiver;
    QObject::connect(&sender, SIGNAL(destroyed()), &receiver, SLOT(NoSuchHandler()));
}

void ConnectFromAMissingSignal()
{
    QObject sender;
    QObject receiver;
    QObject::connect(&sender, SIGNAL(NoSuchEvent()), &receiver, SLOT(deleteLater()));
}

}  // namespace

// Qt only warns about these; the tests treat the warning as a failure, so a
// handler renamed on one side of a binding cannot pass unnoticed.
TEST(Connections, ToAMissingSlotOrFromAMissingSignalFailTheTest)
{
    EXPECT_NONFATAL_FAILURE(ConnectToAMissingSlot(), "No such slot");
    EXPECT_NONFATAL_FAILURE(ConnectFromAMissingSignal(), "No such signal");
}
