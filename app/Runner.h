// The program's run: window, application delegate and demo application, then the loop of
// display refreshes with scripted input, screenshots, a scene trace and the node dump at exit.
// Exit codes: 0 done, 1 a run-time failure (no display or window, a screenshot not written), 2 bad
// input (command line, script, a content folder without the workbook or string table).
#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "engine/core/CCClock.h"

namespace engine {
class AppController;
class CCScene;
}

namespace host {
class Ticker;
class Window;
}

namespace app {

// --fixed-step: the clock reads the ticker's exact refresh grid, so every frame advances it by
// exactly the animation interval (two refreshes at 30 fps).
class TickerClock : public engine::CCClock {
public:
    explicit TickerClock(const host::Ticker& ticker);
    bool now(engine::CCTimeValue& out) override;

private:
    const host::Ticker& m_ticker;
    engine::CCTimeValue m_start;
};

// Appends one line to the --trace file of the running program (nothing without one). The game's
// event bus and audio facade report through here: events, sounds played.
void writeTraceLine(const std::string& line);

class Runner {
public:
    explicit Runner(const Options& options);
    ~Runner();
    int run();

    // Host touch ids of scripted fingers (clear of SDL's finger and mouse ids in practice).
    static constexpr int64_t kScriptTouchIdBase = 1000000;

private:
    bool prepare(int& exitCode);
    void deliverScriptFrame(int64_t frame);
    void injectTouch(int type, int finger, float designX, float designY);
    void beforeFrame(int64_t frame);
    bool afterFrame(int64_t frame, bool drawn);
    bool writeCapture(const std::string& path);
    void traceSceneChange(int64_t frame);
    bool finish();

    Options m_options;
    InputScript m_script;
    bool m_hasScript = false;
    std::unique_ptr<host::Window> m_window;
    std::unique_ptr<host::Ticker> m_ticker;
    std::unique_ptr<TickerClock> m_fixedClock;
    std::unique_ptr<engine::AppController> m_controller;
    std::vector<std::string> m_shotsThisFrame;
    bool m_everyThisFrame = false;
    bool m_finalThisFrame = false;
    bool m_finalCaptured = false;
    std::ofstream m_trace;
    engine::CCScene* m_tracedScene = nullptr;
    bool m_failed = false;
    // Set when the data folder cannot be written: told to the player once the game runs.
    std::string m_dataFolderWarning;
    uint32_t m_seed = 0;
};

} // namespace app
