// What the engine core needs of the application object: the one road from the director's
// animation interval to the display-link caller. The application object (CCApplication)
// derives from it; its constructor registers the single instance and its destructor clears it.
#pragma once

namespace engine {

class CCApplicationProtocol {
public:
    CCApplicationProtocol();
    virtual ~CCApplicationProtocol();

    // The game's launch routine; true starts the main loop.
    virtual bool onLaunch() = 0;
    virtual void onEnterBackground() = 0;
    virtual void onEnterForeground() = 0;
    // Frame interval of the display-link caller (seconds x 60 display refreshes).
    virtual void setAnimationInterval(double seconds) = 0;

    // The registered application, or null before one is constructed.
    static CCApplicationProtocol* instance();
};

} // namespace engine
