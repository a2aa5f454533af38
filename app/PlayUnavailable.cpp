// RunPlay of a build configured without the desktop libraries (SDL2, OpenGL, stb).
#include <ostream>

#include "app/PlayCommand.h"
#include "app/SimCommand.h"

namespace snowsling::app
{

int RunPlay(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    err << "play: this build has no desktop window (SDL2, OpenGL or stb were missing when it was "
           "configured); "
           "running the headless simulation instead\n";
    CommandLine sim = line;
    sim.command = "sim";
    sim.screenshot.reset();
    return RunSim(sim, out, err);
}

}
