/*
 * Turns the command-line words into an Options value or the first error message. ParseOptions
 * handles the plain switches itself and looks the other words up in the table from ValueFlags,
 * whose handlers check the text and write it into Options. An empty string from a handler means
 * success. The check that involves two options runs after the loop, so their order on the command
 * line does not matter.
 */
#include "app/Options.h"

#include "services/CloudTimeSntp.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace {

template <typename T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text has to be the number: for "12x" from_chars stops at the x, leaving ptr short
    // of end. A value too large for T comes back as an error in ec, and so does a minus sign when
    // T is unsigned.
    if (ec != std::errc() || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

// Letters, digits and hyphens in dot-separated labels (a name or an IPv4 address); anything else could
// never be resolved, so it is refused before the game starts rather than found out offline.
bool IsHostName(const std::string& host) {
    if (host.empty() || host.size() > 253)
        return false;
    size_t labelLength = 0;
    // Runs one step past the last character, so the end of the text closes the last label just as
    // a dot does: "a.bc" closes labels at i = 1 and i = 4.
    for (size_t i = 0; i <= host.size(); ++i) {
        if (i == host.size() || host[i] == '.') {
            // The zero-length test has to stay first, because at i = 0 the index i - 1 would wrap
            // around. It also refuses "a..b" and a trailing dot. The last two tests look at the
            // label's last and first characters.
            if (labelLength == 0 || labelLength > 63 || host[i - 1] == '-' || host[i - labelLength] == '-')
                return false;
            labelLength = 0;
            continue;
        }
        // isalnum is undefined for negative values, which a plain char can hold for bytes outside
        // ASCII.
        const unsigned char c = static_cast<unsigned char>(host[i]);
        if (!std::isalnum(c) && c != '-')
            return false;
        ++labelLength;
    }
    return true;
}

std::string ParseTimeServer(Options& o, const std::string& v) {
    const auto server = CloudTimeSntp::SplitServer(v);
    if (!server || !IsHostName(server->first))
        return "--time-server needs HOST or HOST:PORT with a host name or IPv4 address and a port from 1 to "
               "65535 (got '" +
               v + "')";
    // Keeps the text as typed, port included; the split above only serves the check. Repeating the
    // flag adds a server, while the other value flags overwrite the earlier value.
    o.TimeServers.push_back(v);
    return {};
}

using ValueHandler = std::function<std::string(Options&, const std::string&)>;

// The table is built on the first call and shared afterwards. A new flag that takes a value needs
// an entry here and a line in OptionsHelpText.
const std::map<std::string, ValueHandler>& ValueFlags() {
    static const std::map<std::string, ValueHandler> flags = {
        {"--frames",
         [](Options& o, const std::string& v) -> std::string {
             auto n = ParseNumber<int64_t>(v);
             if (!n || *n < 0)
                 return "--frames needs a whole number of frames, 0 or more (got '" + v + "')";
             o.Frames = *n;
             return {};
         }},
        {"--data-dir",
         [](Options& o, const std::string& v) -> std::string {
             if (v.empty())
                 return "--data-dir needs a folder";
             o.DataDir = v;
             return {};
         }},
        {"--seed",
         [](Options& o, const std::string& v) -> std::string {
             auto n = ParseNumber<uint32_t>(v);
             if (!n)
                 return "--seed needs a whole number from 0 to 4294967295 (got '" + v + "')";
             o.Seed = *n;
             return {};
         }},
        {"--slot",
         [](Options& o, const std::string& v) -> std::string {
             auto n = ParseNumber<int>(v);
             // The range matters beyond the message, since the number is later cast straight to
             // GameSlot.
             if (!n || *n < 1 || *n > 3)
                 return "--slot needs a city slot from 1 to 3 (got '" + v + "')";
             o.Slot = *n;
             return {};
         }},
        {"--screenshot",
         [](Options& o, const std::string& v) -> std::string {
             if (v.empty())
                 return "--screenshot needs a file name";
             o.Screenshot = v;
             return {};
         }},
        {"--slot-timeout",
         [](Options& o, const std::string& v) -> std::string {
             auto n = ParseNumber<double>(v);
             // from_chars also reads "inf" and "nan" as doubles. An infinite time-out would never
             // expire, and a NaN would pass the comparison with 0, so isfinite refuses both.
             if (!n || !std::isfinite(*n) || *n <= 0.0)
                 return "--slot-timeout needs a number of seconds above 0 (got '" + v + "')";
             o.SlotTimeout = *n;
             return {};
         }},
        {"--time-server", ParseTimeServer},
    };
    return flags;
}

} // namespace

OptionsResult ParseOptions(const std::vector<std::string>& args) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Parsing goes on after --help, so a bad option later on the line still gives an error
        // instead of the help text.
        if (arg == "--help" || arg == "-h") {
            options.ShowHelp = true;
            continue;
        }
        if (arg == "--headless") {
            options.Headless = true;
            continue;
        }
        if (arg == "--frame-timings") {
            options.FrameTimings = true;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> value;
        // Splits at the first equals sign only, so "--data-dir=a=b" gives the value "a=b". A
        // switch written as "--headless=1" matches none of the comparisons above and ends as an
        // unknown option.
        if (auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        auto flag = ValueFlags().find(name);
        if (flag == ValueFlags().end())
            return {std::nullopt, "unknown option '" + arg + "' (see --help)"};
        // "--seed=" does carry a value, an empty one, so it goes to the handler, which refuses it.
        if (!value) {
            if (i + 1 >= args.size())
                return {std::nullopt, name + " needs a value (see --help)"};
            // Takes the next word whatever it looks like and moves i past it. In "--frames -5" the
            // handler gets "-5" and refuses it.
            value = args[++i];
        }
        if (std::string error = flag->second(options, *value); !error.empty())
            return {std::nullopt, error};
    }
    if (options.Headless && options.Screenshot)
        return {std::nullopt,
                "--screenshot needs a window: a --headless run draws nothing to take a picture of"};
    return {options, {}};
}

std::string OptionsHelpText() {
    return "usage: citybuilder [options]\n"
           "\n"
           "  --headless               run without a window or sound (fixed 1/60 s frames)\n"
           "  --frames N               quit after N frames through the normal quit path (with its save);\n"
           "                           with --slot, counted from the moment the city is entered\n"
           "  --data-dir DIR           folder for save slots, preferences and the log\n"
           "                           (default $XDG_DATA_HOME/citybuilder or ~/.local/share/citybuilder)\n"
           "  --seed N                 seed the random generator\n"
           "  --slot N                 enter city slot N (1-3) as soon as the title screen lets a player in\n"
           "  --slot-timeout S         give up on --slot after S real seconds with exit code 1 (default 60)\n"
           "  --screenshot FILE        write a PNG of the last frame (needs a window, not --headless)\n"
           "  --frame-timings          log what each frame pass costs, every 120 frames and on quitting\n"
           "  --time-server HOST[:PORT]  a network time server (repeatable; replaces the built-in list)\n"
           "  --help                   show this text\n"
           "\n"
           "Entering a city needs trusted network time, so an internet connection: the title screen waits\n"
           "until a time server answers (UDP port 123 unless given). Point --time-server at a server you\n"
           "can reach when the built-in public ones are not.\n";
}
