// The application object of the demo: launches like the game (view to the director, design
// resolution, 30 fps, no depth test) and runs the demo scene.
#pragma once
#include "engine/platform/CCApplication.h"

namespace app {

class DemoApplication : public engine::CCApplication {
public:
    bool onLaunch() override;
    // Background: the animation stops; foreground: it starts again.
    void onEnterBackground() override;
    void onEnterForeground() override;
};

} // namespace app
