#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

namespace snowsling::app
{

/// Runs the game headless on the frame loop with a fixed frame time, on a simulated
/// clock that starts at the device's time and advances with the frames. Prints a
/// one-line summary to `out` and returns the process exit code.
int RunSim(const CommandLine& line, std::ostream& out, std::ostream& err);

}
