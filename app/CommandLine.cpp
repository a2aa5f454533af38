/*
 * Reads the argument list once from left to right: an optional command first, then options, some
 * of which take the next argument as their value. Problems are not printed here; the first one
 * goes into error and ends the pass, so a caller has to look at error before using the other
 * fields. Options that were not given stay empty, which leaves their defaults to the code that
 * runs the command.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace snowsling::app
{

namespace
{

// Succeeds only if the whole text is one number that fits T: "12x" stops before the end, an empty
// text has no digits, and a value too large for T gives an error code. Leading spaces and a plus
// sign are refused too.
template <typename T>
bool ParseNumber(const std::string& text, T& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}

CommandLine CommandLine::Parse(const std::vector<std::string>& args)
{
    CommandLine line;
    std::size_t i = 0;
    // Only the first argument can be a command. With "--runs 3" it starts with a dash, so the
    // command is play and i stays at 0 for the option loop.
    if (i < args.size() && !args[i].starts_with("-"))
        line.command = args[i++];
    else
        line.command = "play";

    if (line.command != "play" && line.command != "sim" && line.command != "help")
    {
        line.error = "unknown command '" + line.command + "'";
        return line;
    }

    // Steps i onto the value, so the loop's own ++i then moves past it. The value is taken
    // whatever it looks like: "--seed --dev" reads "--dev" as the seed and fails as a number.
    auto valueOf = [&](const std::string& option) -> std::optional<std::string> {
        if (i + 1 >= args.size())
        {
            line.error = option + " needs a value";
            return std::nullopt;
        }
        return args[++i];
    };

    for (; i < args.size() && line.error.empty(); ++i)
    {
        // Bound to this element, so it still names the option after valueOf has moved i.
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h")
        {
            // Parsing goes on, so a later bad option is still reported.
            line.command = "help";
        }
        else if (arg == "--frames" || arg == "--runs")
        {
            auto value = valueOf(arg);
            long long n = 0;
            if (!value)
                break;
            if (!ParseNumber(*value, n) || n < 0)
            {
                line.error = arg + " needs a whole number of 0 or more, not '" + *value + "'";
                break;
            }
            (arg == "--frames" ? line.frames : line.runs) = n;
        }
        else if (arg == "--seed")
        {
            auto value = valueOf(arg);
            unsigned n = 0;
            if (!value)
                break;
            // A minus sign fails because n is unsigned, so -1 is refused instead of wrapping to a
            // huge seed.
            if (!ParseNumber(*value, n))
            {
                line.error = "--seed needs a whole number, not '" + *value + "'";
                break;
            }
            line.seed = n;
        }
        else if (arg == "--data-dir" || arg == "--screenshot")
        {
            auto value = valueOf(arg);
            if (!value)
                break;
            const bool folder = arg == "--data-dir";
            if (value->empty())
            {
                line.error = arg + (folder ? " needs a folder" : " needs a file name");
                break;
            }
            (folder ? line.dataDir : line.screenshot) = *value;
        }
        else if (arg == "--width" || arg == "--height")
        {
            auto value = valueOf(arg);
            int n = 0;
            if (!value)
                break;
            if (!ParseNumber(*value, n) || n < 1 || n > kMaxWindowSide)
            {
                line.error = arg + " needs a whole number of pixels from 1 to " +
                             std::to_string(kMaxWindowSide) + ", not '" + *value + "'";
                break;
            }
            (arg == "--width" ? line.width : line.height) = n;
        }
        else if (arg == "--dev" || arg == "--no-dev")
        {
            line.dev = arg == "--dev";
        }
        else
        {
            line.error = "unknown option '" + arg + "'";
        }
    }
    // Checked after the loop because --help can change the command after --screenshot was read.
    if (line.error.empty() && line.screenshot && line.command != "play")
        line.error = "--screenshot needs the play command";
    return line;
}

// The defaults in this text are typed in, not taken from kScreenshotFrames or the constants of the
// play and sim commands, so changing one of those means changing the text too.
std::string CommandLine::Usage()
{
    return "Usage: snowsling [play|sim|help] [options]\n"
           "\n"
           "Commands:\n"
           "  play            open the game in a window (falls back to sim without a display)\n"
           "  sim             run the game headless on a fixed 1/60 s frame time and print a summary\n"
           "  help            show this text\n"
           "\n"
           "Options:\n"
           "  --frames N      number of frames to run (sim: default 600; play: default until the window\n"
           "                  closes, 60 with --screenshot)\n"
           "  --width W       width of the window in pixels (play; default 540)\n"
           "  --height H      height of the window in pixels (play; default 960)\n"
           "  --screenshot F  write the last frame as a PNG file F and exit (play)\n"
           "  --runs N        number of runs for the scripted player (sim)\n"
           "  --seed S        seed of the random generator (default 1)\n"
           "  --data-dir DIR  folder for saved state, one running game per folder (default:\n"
           "                  $SNOWSLING_DATA_DIR, else the user's data folder)\n"
           "  --dev           switch developer mode on (log output, and a gameplay log file in the\n"
           "                  data folder's Logs/); it is stored, so it stays on for later runs\n"
           "  --no-dev        switch developer mode off (no log output); it is stored, so it stays\n"
           "                  off for later runs\n"
           "  -h, --help      show this text\n";
}

}
