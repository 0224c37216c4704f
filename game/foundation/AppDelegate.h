// The game's application object: the launch routine sets up the director (view, design resolution, search
// path, 30 frames per second, no depth test), seeds the one random generator, reads the settings, creates the
// platform bridge (which writes the first-run user defaults), renews the daily reminders and runs the loading
// scene, which loads every definition before the first frame. Exactly one exists while the program runs.
#pragma once
#include "engine/core/CCGeometry.h"
#include "engine/platform/CCApplication.h"

#include <cstdint>

class AppDelegate : public engine::CCApplication {
public:
    // The seed of the one random generator (the time, or the command line's).
    explicit AppDelegate(uint32_t randomSeed);

    // Always true.
    bool onLaunch() override;
    // Background: no frame is drawn; foreground: the frames start again.
    void onEnterBackground() override;
    void onEnterForeground() override;

    // 1024 x 768 when a side of the frame (in pixels) is 1024 or 2048, else the frame itself.
    static engine::CCSize2D designResolutionFor(const engine::CCSize2D& frame);
    // Cancels and schedules again the reminders 1, 3 and 5 days ahead when the player allows them.
    static void renewDayReminders();

    static const char* const kSearchPath;

private:
    uint32_t randomSeed;
};
