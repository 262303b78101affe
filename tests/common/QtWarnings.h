#pragma once

// Qt reports a connection to a signal or slot that does not exist (a renamed
// handler in a .ui file, a mistyped SIGNAL()/SLOT()) only as a warning at run
// time. In the tests such a warning fails the test that caused it, or the
// whole run when no test is running.
void FailTestsOnBrokenConnections();
