/*
 * Parses the command line and passes it to one command, whose return value becomes the exit code;
 * a parse error prints the usage to stderr and returns 2.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/PlayCommand.h"
#include "app/ProductIdentity.h"
#include "app/SimCommand.h"

int main(int argc, char** argv)
{
    using snowsling::app::CommandLine;
    snowsling::app::ApplyGameIdentity();
    const CommandLine line = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!line.error.empty())
    {
        std::cerr << "snowsling: " << line.error << "\n\n" << CommandLine::Usage();
        return 2;
    }
    if (line.command == "help")
    {
        std::cout << CommandLine::Usage();
        return 0;
    }
    if (line.command == "play")
        return snowsling::app::RunPlay(line, std::cout, std::cerr);
    // Any command name not handled above reaches the simulation.
    return snowsling::app::RunSim(line, std::cout, std::cerr);
}
