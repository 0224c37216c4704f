/*
 * Turns argv into an Options by table lookup: one map ties valued options to setters that check
 * and store the text, another ties switches to their bools, and the one option with two values is
 * handled by hand. Arguments are read left to right, and reading stops at the first bad one with a
 * one-line error. Options set before that point keep their values, so the result is complete only
 * on success. A repeated option overwrites the earlier value.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <type_traits>

namespace app {

namespace {

// Accepts a whole decimal number with nothing around it. strtoll would itself skip leading blanks
// and take a plus sign, so those are refused first; out is written only on success.
bool parseInteger(const std::string& text, int64_t min, int64_t max, int64_t& out) {
    if (text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    // strtoll reports overflow through errno but never clears it, so it has to be zero beforehand.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // An end short of the terminator means trailing text, as in 12x.
    if (errno != 0 || end == text.c_str() || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

// Splits at the first x of either case and writes both sides or neither: 800x600 gives 800 and
// 600, while 800x600x2 fails because 600x2 is no number.
bool parseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int64_t a = 0, b = 0;
    if (!parseInteger(text.substr(0, x), 1, 16384, a) || !parseInteger(text.substr(x + 1), 1, 16384, b)) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// The value type an option field holds, optional or not.
template <class T>
struct StoredAs {
    using type = T;
};
// Unwraps an optional, so that a number can be cast to the type inside it; assigning the result
// then marks the option as given.
template <class T>
struct StoredAs<std::optional<T>> {
    using type = T;
};

} // namespace

// The setters and flag pointers refer straight into o, so both maps are good only while this call
// runs.
bool parseCommandLine(int argc, const char* const argv[], Options& o, std::string& error) {
    using Setter = std::function<bool(const std::string&)>;
    auto text = [](std::string& field) {
        return Setter([&field](const std::string& v) {
            // An empty value is stored too, but still reported as bad.
            field = v;
            return !v.empty();
        });
    };
    // A whole number within [min, max] stored in the field's own type.
    auto integer = [](int64_t min, int64_t max, auto& field) {
        return Setter([min, max, &field](const std::string& v) {
            int64_t n = 0;
            if (!parseInteger(v, min, max, n)) return false;
            // The cast loses nothing only because the limits passed in fit the field, as
            // UINT32_MAX does for seed.
            field = static_cast<typename StoredAs<std::remove_reference_t<decltype(field)>>::type>(n);
            return true;
        });
    };
    const std::map<std::string, Setter> withValue = {
        {"--content", text(o.contentDir)},
        {"--data-dir", text(o.dataDir)},
        {"--platform-config", text(o.platformConfig)},
        {"--window", [&](const std::string& v) { return parseSize(v, o.windowWidth, o.windowHeight); }},
        {"--frames", integer(1, INT64_MAX, o.frames)},
        {"--seed", integer(0, UINT32_MAX, o.seed)},
        {"--start-case", integer(0, INT32_MAX, o.startCase)},
        {"--step", integer(0, INT32_MAX, o.startStep)},
        {"--input", text(o.inputFile)},
        {"--screenshot", text(o.screenshotFile)},
        {"--trace", text(o.traceFile)},
        {"--dump-nodes", text(o.dumpNodesFile)},
    };
    const std::map<std::string, bool*> flags = {
        {"--fullscreen", &o.fullscreen}, {"--headless", &o.headless}, {"--fixed-step", &o.fixedStep}, {"--help", &o.help},
        {"--demo", &o.demo}, {"--accept-terms", &o.acceptTerms}, {"--skip-tutorial", &o.skipTutorial},
        {"-h", &o.help},
    };

    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        std::string inlineValue;
        bool hasInline = false;
        // Splits --name=value at the first equals sign, so the value may hold more of them. An
        // argument with a single dash is left whole.
        if (arg.rfind("--", 0) == 0) {
            const size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                hasInline = true;
            }
        }
        if (auto f = flags.find(arg); f != flags.end()) {
            if (hasInline) {
                error = arg + " takes no value";
                return false;
            }
            *f->second = true;
            continue;
        }
        // Takes the text after the equals sign, or else the next argument, moving i past it so the
        // loop does not read it as an option. That argument is taken whatever it looks like:
        // --content --headless names a folder called --headless.
        auto nextValue = [&](std::string& value) {
            if (hasInline) {
                value = inlineValue;
                return true;
            }
            if (i + 1 >= argc || !argv[i + 1]) return false;
            value = argv[++i];
            return true;
        };
        if (auto s = withValue.find(arg); s != withValue.end()) {
            std::string value;
            if (!nextValue(value)) {
                error = arg + " needs a value";
                return false;
            }
            if (!s->second(value)) {
                error = "bad value '" + value + "' for " + arg;
                return false;
            }
            continue;
        }
        if (arg == "--screenshot-every") {
            std::string n;
            // The order matters: nextValue may advance i, and the folder is looked for after that.
            // With --screenshot-every=5 shots, the count comes from the inline text and the folder
            // is shots.
            if (!nextValue(n) || i + 1 >= argc || !argv[i + 1]) {
                error = "--screenshot-every needs a frame count and a folder";
                return false;
            }
            int64_t every = 0;
            if (!parseInteger(n, 1, INT32_MAX, every)) {
                error = "bad value '" + n + "' for --screenshot-every";
                return false;
            }
            o.screenshotEvery = static_cast<int>(every);
            o.screenshotDir = argv[++i];
            if (o.screenshotDir.empty()) {
                error = "--screenshot-every needs a folder";
                return false;
            }
            continue;
        }
        error = "unknown argument '" + arg + "' (see --help)";
        return false;
    }
    return true;
}

// Only the program name is filled in; the rest is a raw string, so the defaults it quotes must be
// kept in step with Options by hand.
std::string usageText(const std::string& program) {
    return "Usage: " + program + R"( [options]
Runs the detective game in a window (1024x768 unless told otherwise; it needs a display, or
--headless). Close the window to quit. Messages go to the terminal.

  --content DIR             bundle root (default: the installed content/)
  --data-dir DIR            saves, settings and defaults (default: $XDG_DATA_HOME/detective)
  --platform-config FILE    hosts and keys of the outside services (default:
                            $XDG_CONFIG_HOME/detective/platform.conf; a missing key turns its
                            service off)
  --window WxH              window size in pixels (default 1024x768)
  --fullscreen              fill the screen
  --headless                no visible window and no display needed (SDL's offscreen driver
                            unless SDL_VIDEODRIVER says otherwise)
  --frames N                stop after N frames
  --fixed-step              every frame advances the clock by exactly the animation interval,
                            and frames follow each other without waiting
  --seed N                  seed the random generator with N instead of the time
  --input FILE              play a script of touches, keys and text (docs/input-script.md)
  --screenshot FILE         write what the window shows at exit as a PNG
  --screenshot-every N DIR  write DIR/frame-NNNNNN.png after every N-th frame
  --trace FILE              write one line per scene change, per posted event and per sound played
  --dump-nodes FILE         at exit, write the running scene's node tree, one node a line
  --start-case N            once loaded, continue profile 0 (or make it) and start case N at
                            its first minigame, without the menus
  --step K                  with --start-case: start at the case's step K (from 0)
  --accept-terms            mark the terms as accepted in the data folder (no terms dialog)
  --skip-tutorial           play every profile with the tutorial switched off
  --demo                    run the engine demo scene instead of the game
  --help                    show this text
)";
}

} // namespace app
