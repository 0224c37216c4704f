// Scripted input for headless runs and end-to-end tests: frame-numbered touches, holds, drags,
// keys, text and life-cycle changes at design coordinates (the format is in docs/input-script.md).
// Gestures are expanded at load time into single-finger steps on free fingers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct ScriptStep {
    enum class Kind {
        Down,
        Move,
        Up,
        Cancel,
        BackKey,
        MenuKey,
        Backspace,
        Text,
        FocusLost,
        FocusGained,
        Minimize,
        Restore,
        Quit,
        Screenshot,  // after this frame is drawn
        Resize,      // the window, to x by y window pixels
    };
    int64_t frame = 0;
    Kind kind = Kind::Down;
    int finger = 0;          // touches: 0 to kMaxFingers - 1
    float x = 0, y = 0;      // touches: design points, origin bottom left
    std::string text;        // Text: typed text; Screenshot: file
    int line = 0;            // where it came from
};

class InputScript {
public:
    static constexpr int kMaxFingers = 10;

    // Parses a whole script. False with "line N: reason" in error; out is then empty.
    bool parse(const std::string& text, std::string& error);
    bool load(const std::string& path, std::string& error);

    // Every step, ordered by frame (steps of one frame keep their script order).
    const std::vector<ScriptStep>& steps() const { return steps_; }
    // The steps of one frame; frames must be asked for in rising order.
    std::vector<ScriptStep> takeFrame(int64_t frame);
    // The frame of the last step, or -1 for an empty script.
    int64_t lastFrame() const { return steps_.empty() ? -1 : steps_.back().frame; }

private:
    std::vector<ScriptStep> steps_;
    size_t next_ = 0;
};

} // namespace app
