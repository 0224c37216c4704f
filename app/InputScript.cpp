/*
 * Reads a text script of timed input, one command a line, into a list of steps that is handed out
 * frame by frame. InputScript::load reads the file and passes its text to parse, which feeds a
 * Parser line by line; a line is split into words, checked and turned into steps at once. The
 * Parser tracks which fingers are down over which frames, so overlapping gestures get fingers of
 * their own. Steps are sorted by frame only at the end, and takeFrame then walks the list once,
 * front to back.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

namespace app {

namespace {

using Kind = ScriptStep::Kind;
// Marks a finger that no up or cancel has released yet; real frames stay far below it.
constexpr int64_t kOpen = std::numeric_limits<int64_t>::max();
// Bounds both a start frame and a hold's length, so their sum is at most 2^41 and can neither
// overflow nor reach kOpen.
constexpr int64_t kMaxFrame = int64_t{1} << 40;
// A drag makes one step a frame; bound it (and the whole script) so that no file can ask for
// more steps than memory holds.
constexpr int64_t kMaxDragFrames = 10000;
// Window sides a scripted resize may ask for, in pixels.
constexpr int64_t kMaxWindowSide = 16384;
// Tested after a line has added its steps, so a drag of up to 10002 steps may pass it before the
// script is refused.
constexpr size_t kMaxSteps = 1000000;

struct Span {
    int64_t from, to;  // frames, both ends included; to = kOpen while the finger is down
};

// Splits a line into words; a double-quoted word may hold spaces, '#' and the escapes
// \" \\ \n \t. '#' outside quotes starts a comment.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // Carriage returns count as blanks, so files with Windows line ends read the same.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            std::string w;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\' && i < line.size()) {
                    const char e = line[i++];
                    if (e == 'n') d = '\n';
                    else if (e == 't') d = '\t';
                    else if (e == '"' || e == '\\') d = e;
                    else {
                        error = std::string("unknown escape \\") + e;
                        return false;
                    }
                }
                w += d;
            }
            if (!closed) {
                error = "unclosed quote";
                return false;
            }
            // An empty pair of quotes still makes a word, which lets the commands refuse it with a
            // message of their own.
            words.push_back(w);
            quoted.push_back(true);
        } else {
            // A quote inside a bare word is an ordinary character, while '#' ends the word: 12#x
            // gives 12 and the rest is a comment.
            const size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') ++i;
            words.push_back(line.substr(start, i - start));
            quoted.push_back(false);
        }
    }
    return true;
}

bool toInteger(const std::string& s, int64_t min, int64_t max, int64_t& out) {
    // strtoll reads an empty string as 0 with the end at the terminator, which the test below
    // would accept.
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

bool toCoordinate(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // strtod also reads inf and nan, which the finite test turns away.
    if (*end != '\0' || !std::isfinite(v) || std::fabs(v) > 1e6) return false;
    out = static_cast<float>(v);
    return true;
}

// Collects steps over calls of line in file order, then gives them up through finish. Spans
// reserve a finger for a whole gesture, including frames still to come, because a tap or drag
// writes its later steps as soon as its line is read.
class Parser {
public:
    bool line(int number, const std::string& text, std::string& error);
    bool finish(std::vector<ScriptStep>& steps, std::string& error);

private:
    bool fail(std::string& error, const std::string& why) {
        error = "line " + std::to_string(lineNo_) + ": " + why;
        return false;
    }
    // x and y also carry the width and height of a resize, and text carries typed text or a file
    // name.
    void add(int64_t frame, Kind kind, int finger = 0, float x = 0, float y = 0, const std::string& text = {}) {
        ScriptStep s;
        s.frame = frame;
        s.kind = kind;
        s.finger = finger;
        s.x = x;
        s.y = y;
        s.text = text;
        s.line = lineNo_;
        steps_.push_back(s);
    }
    // Two spans clash if they share even one frame: with 10 to 11 taken, 11 to 12 is refused, as
    // 11 is in both.
    bool fingerFree(int f, int64_t from, int64_t to) const {
        for (const Span& s : spans_[f])
            if (from <= s.to && s.from <= to) return false;
        return true;
    }
    // Finds the span a down command opened. Fingers taken by tap, hold or drag have a fixed end
    // and so are not found here, which keeps move, up and cancel from disturbing them.
    Span* openSpan(int f, int64_t frame) {
        for (Span& s : spans_[f])
            if (s.to == kOpen && s.from <= frame) return &s;
        return nullptr;
    }
    // The lowest finger free over the whole gesture, or -1.
    int freeFinger(int64_t from, int64_t to) const {
        for (int f = 0; f < InputScript::kMaxFingers; ++f)
            if (fingerFree(f, from, to)) return f;
        return -1;
    }

    std::vector<ScriptStep> steps_;
    std::vector<Span> spans_[InputScript::kMaxFingers];
    // Where down, move, up or cancel last put each finger; read only while the finger is down, so
    // the initial zeros are never used.
    float last_[InputScript::kMaxFingers][2] = {};
    // Frame of the last line read, not of the last step, which may lie later.
    int64_t lastFrame_ = 0;
    int lineNo_ = 0;
};

// Handles one line; blank and comment lines pass without adding a step. In commands with
// arguments, expectArgs has to run before the other helpers, which index the words without
// checking how many there are.
bool Parser::line(int number, const std::string& text, std::string& error) {
    lineNo_ = number;
    std::vector<std::string> w;
    std::vector<bool> quoted;
    std::string why;
    if (!splitWords(text, w, quoted, why)) return fail(error, why);
    if (w.empty()) return true;
    if (w.size() < 2) return fail(error, "expected '<frame> <command> ...'");
    int64_t frame = 0;
    if (!toInteger(w[0], 0, kMaxFrame, frame)) return fail(error, "bad frame number '" + w[0] + "'");
    if (frame < lastFrame_) return fail(error, "frame " + w[0] + " comes before frame " + std::to_string(lastFrame_));
    lastFrame_ = frame;
    const std::string& cmd = w[1];
    const size_t args = w.size() - 2;

    auto coords = [&](size_t first, size_t count, float* out) {
        for (size_t k = 0; k < count; ++k)
            if (!toCoordinate(w[first + k], out[k])) return fail(error, "bad coordinate '" + w[first + k] + "'");
        return true;
    };
    auto finger = [&](const std::string& s, int& f) {
        int64_t v = 0;
        if (!toInteger(s, 0, InputScript::kMaxFingers - 1, v))
            return fail(error, "bad finger '" + s + "' (0 to " + std::to_string(InputScript::kMaxFingers - 1) + ")");
        f = static_cast<int>(v);
        return true;
    };
    auto duration = [&](const std::string& s, int64_t& n, int64_t max) {
        if (!toInteger(s, 1, max, n))
            return fail(error, "bad frame count '" + s + "' (1 to " + std::to_string(max) + ")");
        return true;
    };
    auto expectArgs = [&](size_t lo, size_t hi, const char* form) {
        if (args < lo || args > hi) return fail(error, std::string("expected '") + form + "'");
        return true;
    };

    if (cmd == "down") {
        int f = 0;
        float p[2];
        if (!expectArgs(3, 3, "down FINGER X Y") || !finger(w[2], f) || !coords(3, 2, p)) return false;
        // Lines come in frame order, so every span so far starts at or before this frame, and
        // testing this one frame is enough.
        if (!fingerFree(f, frame, frame)) return fail(error, "finger " + w[2] + " is already down");
        spans_[f].push_back({frame, kOpen});
        last_[f][0] = p[0];
        last_[f][1] = p[1];
        add(frame, Kind::Down, f, p[0], p[1]);
    } else if (cmd == "move" || cmd == "up" || cmd == "cancel") {
        int f = 0;
        float p[2];
        const bool move = cmd == "move";
        if (move ? !expectArgs(3, 3, "move FINGER X Y") : !expectArgs(1, 3, "up|cancel FINGER [X Y]")) return false;
        if (!finger(w[2], f)) return false;
        if (args == 2) return fail(error, "give both X and Y, or neither");
        Span* span = openSpan(f, frame);
        if (!span) return fail(error, "finger " + w[2] + " is not down");
        if (args == 3) {
            if (!coords(3, 2, p)) return false;
        } else {
            p[0] = last_[f][0];
            p[1] = last_[f][1];
        }
        last_[f][0] = p[0];
        last_[f][1] = p[1];
        // The closing frame still belongs to the span, so the same finger can go down again only
        // from the next frame.
        if (!move) span->to = frame;
        add(frame, move ? Kind::Move : cmd == "up" ? Kind::Up : Kind::Cancel, f, p[0], p[1]);
    } else if (cmd == "tap" || cmd == "hold") {
        const bool tap = cmd == "tap";
        float p[2];
        int64_t n = 1;
        if (tap ? !expectArgs(2, 2, "tap X Y") : !expectArgs(3, 3, "hold X Y FRAMES")) return false;
        if (!coords(2, 2, p) || (!tap && !duration(w[4], n, kMaxFrame))) return false;
        const int f = freeFinger(frame, frame + n);
        if (f < 0) return fail(error, "no free finger");
        spans_[f].push_back({frame, frame + n});
        add(frame, Kind::Down, f, p[0], p[1]);
        add(frame + n, Kind::Up, f, p[0], p[1]);
    } else if (cmd == "drag") {
        float p[4];
        int64_t n = 1;
        if (!expectArgs(5, 5, "drag X1 Y1 X2 Y2 FRAMES") || !coords(2, 4, p) || !duration(w[6], n, kMaxDragFrames))
            return false;
        const int f = freeFinger(frame, frame + n);
        if (f < 0) return fail(error, "no free finger");
        spans_[f].push_back({frame, frame + n});
        add(frame, Kind::Down, f, p[0], p[1]);
        // Moves run from frame + 1 to frame + n: over 4 frames from x 100 to 200 they go to 125,
        // 150, 175 and 200. The up then shares the last move's frame.
        for (int64_t k = 1; k <= n; ++k) {
            const float t = static_cast<float>(static_cast<double>(k) / static_cast<double>(n));
            add(frame + k, Kind::Move, f, p[0] + (p[2] - p[0]) * t, p[1] + (p[3] - p[1]) * t);
        }
        add(frame + n, Kind::Up, f, p[2], p[3]);
    } else if (cmd == "key") {
        if (!expectArgs(1, 1, "key back|menu|backspace|return")) return false;
        const std::string& k = w[2];
        if (k == "back" || k == "escape") add(frame, Kind::BackKey);
        else if (k == "menu") add(frame, Kind::MenuKey);
        else if (k == "backspace") add(frame, Kind::Backspace);
        else if (k == "return") add(frame, Kind::Text, 0, 0, 0, "\n");
        else return fail(error, "unknown key '" + k + "'");
    } else if (cmd == "text") {
        if (!expectArgs(1, 1, "text \"TEXT\"")) return false;
        if (w[2].empty()) return fail(error, "empty text");
        add(frame, Kind::Text, 0, 0, 0, w[2]);
    } else if (cmd == "resize") {
        int64_t size[2] = {0, 0};
        if (!expectArgs(2, 2, "resize WIDTH HEIGHT")) return false;
        for (int k = 0; k < 2; ++k)
            if (!toInteger(w[2 + k], 1, kMaxWindowSide, size[k]))
                return fail(error, "bad window size '" + w[2 + k] + "' (1 to " + std::to_string(kMaxWindowSide) + ")");
        add(frame, Kind::Resize, 0, static_cast<float>(size[0]), static_cast<float>(size[1]));
    } else if (cmd == "screenshot") {
        if (!expectArgs(1, 1, "screenshot FILE")) return false;
        if (w[2].empty()) return fail(error, "empty file name");
        add(frame, Kind::Screenshot, 0, 0, 0, w[2]);
    } else if (args == 0 && (cmd == "focus-lost" || cmd == "focus-gained" || cmd == "minimize" ||
                             cmd == "restore" || cmd == "quit")) {
        add(frame, cmd == "focus-lost"     ? Kind::FocusLost
                   : cmd == "focus-gained" ? Kind::FocusGained
                   : cmd == "minimize"     ? Kind::Minimize
                   : cmd == "restore"      ? Kind::Restore
                                           : Kind::Quit);
    } else {
        // Also reached by focus-lost, minimize, quit and the like when they are given arguments.
        return fail(error, "unknown command '" + cmd + "'");
    }
    if (steps_.size() > kMaxSteps) return fail(error, "more than " + std::to_string(kMaxSteps) + " steps");
    return true;
}

bool Parser::finish(std::vector<ScriptStep>& steps, std::string& error) {
    (void)error;
    // A drag over frames 0 to 10 followed by a tap at 5 leaves the steps out of order. The sort
    // must be stable, or a drag's last move and its up, both on one frame, could change places.
    std::stable_sort(steps_.begin(), steps_.end(),
                     [](const ScriptStep& a, const ScriptStep& b) { return a.frame < b.frame; });
    steps = std::move(steps_);
    return true;
}

} // namespace

// Clears the old script first, so a failure leaves no steps at all.
bool InputScript::parse(const std::string& text, std::string& error) {
    steps_.clear();
    next_ = 0;
    Parser parser;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!parser.line(number, line, error)) return false;
    }
    return parser.finish(steps_, error);
}

// A file that cannot be opened leaves the earlier script in place, since parse is not reached; a
// parse error gets the path put before its line number.
bool InputScript::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read input script " + path;
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    if (!parse(all.str(), error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Advances next_, so each step is handed out once. With steps at 2, 5 and 5, a call for 4 returns
// the first and a call for 5 the other two.
std::vector<ScriptStep> InputScript::takeFrame(int64_t frame) {
    std::vector<ScriptStep> out;
    // Steps of frames already passed are delivered late rather than lost.
    while (next_ < steps_.size() && steps_[next_].frame <= frame) out.push_back(steps_[next_++]);
    return out;
}

} // namespace app
