#pragma once
// Ending a program in order when the session, a service manager or the user
// asks it to (SIGTERM, SIGINT, SIGHUP), with a way out when that order hangs.

#include <functional>

namespace tesmo::platform {

// Takes over SIGTERM, SIGINT and SIGHUP. The first of them calls
// onFirstSignal from the event loop, where it may save what needs saving and
// end the loop. Any signal after that ends the process at once with exit
// code 128 + the signal's number: whoever sends a second one has given up
// waiting for the orderly end.
//
// The handler itself only writes a byte to a pipe that the event loop
// watches; it calls nothing of Qt and allocates nothing. Call it on the
// thread of an existing QCoreApplication. A later call replaces
// onFirstSignal. False when the pipe or the handlers could not be set up.
bool InstallTerminationHandler(std::function<void()> onFirstSignal);

}  // namespace tesmo::platform
