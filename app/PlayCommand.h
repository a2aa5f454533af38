#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

namespace snowsling::app
{

/// Runs the game in a desktop window at 60 frames per second until the window closes (or for
/// --frames frames). With --screenshot it runs the frames on a fixed 1/60 s frame time (60
/// unless --frames says), writes the last as a PNG and exits. Without a display, or in a build
/// without the desktop libraries, it writes one line to `err` and runs RunSim instead. Returns
/// the process exit code.
int RunPlay(const CommandLine& line, std::ostream& out, std::ostream& err);

}
