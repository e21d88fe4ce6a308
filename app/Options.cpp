#include "app/Options.h"

#include <charconv>
#include <functional>
#include <map>

namespace {

template <typename T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

using ValueHandler = std::function<std::string(Options&, const std::string&)>;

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
        {"--time-server",
         [](Options& o, const std::string& v) -> std::string {
             if (v.empty())
                 return "--time-server needs HOST or HOST:PORT";
             o.TimeServers.push_back(v);
             return {};
         }},
    };
    return flags;
}

} // namespace

OptionsResult ParseOptions(const std::vector<std::string>& args) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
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
        if (auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        auto flag = ValueFlags().find(name);
        if (flag == ValueFlags().end())
            return {std::nullopt, "unknown option '" + arg + "' (see --help)"};
        if (!value) {
            if (i + 1 >= args.size())
                return {std::nullopt, name + " needs a value (see --help)"};
            value = args[++i];
        }
        if (std::string error = flag->second(options, *value); !error.empty())
            return {std::nullopt, error};
    }
    return {options, {}};
}

std::string OptionsHelpText() {
    return "usage: citybuilder [options]\n"
           "\n"
           "  --headless               run without a window or sound (fixed 1/60 s frames)\n"
           "  --frames N               quit after N frames through the normal quit path (with its save)\n"
           "  --data-dir DIR           folder for save slots, preferences and the log\n"
           "                           (default $XDG_DATA_HOME/citybuilder or ~/.local/share/citybuilder)\n"
           "  --seed N                 seed the random generator\n"
           "  --slot N                 enter city slot N (1-3) as soon as the title screen lets a player in\n"
           "  --screenshot FILE        write a PNG of the last frame\n"
           "  --frame-timings          log what each pass of the window's frame costs, on quitting\n"
           "  --time-server HOST[:PORT]  a network time server (repeatable; replaces the built-in list)\n"
           "  --help                   show this text\n";
}
