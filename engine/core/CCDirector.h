// The engine's conductor: owns the scheduler, action manager, touch and keypad dispatchers and
// the accelerometer bridge; holds the running scene, the scene stack, the window size and the
// projection; and draws one frame each time the display link calls mainLoop().
//
// One frame: time step (never negative) -> scheduler (unless paused: actions first, then
// updates by priority, then timers) -> clear -> pending scene switch -> visit the running scene
// and the notification node -> statistics -> present -> drain the autorelease pool.
// Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/CCClock.h"
#include "engine/core/CCGeometry.h"
#include "engine/core/CCObject.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class CCAccelerometerBridge;
class CCActionManager;
class CCArray;
class CCEGLViewProtocol;
class CCKeypadDispatcher;
class CCNode;
class CCScene;
class CCScheduler;
class CCTouchDispatcher;

enum CCProjectionMode : int32_t {
    kCCProjection2D = 0,
    kCCProjection3D = 1,
    kCCProjectionCustom = 2,
};

// Called by the custom projection.
class CCProjectionDelegate {
public:
    virtual ~CCProjectionDelegate() = default;
    virtual void updateProjection() = 0;
};

// Makes one statistics label (a node that also implements CCLabelProtocol) with the text, font
// and size, autoreleased. The labels Part installs the system-font label here; without one the
// director shows no statistics.
using CCStatisticsLabelFactory = CCNode* (*)(const char* text, const char* fontName, float fontSize);

class CCDirector : public CCObject, public TypeInfo {
public:
    // Creates the display-link director and runs init on the first call.
    static CCDirector* instance();
    // True once instance() has created the director (and until it is destroyed).
    static bool hasInstance();

    ~CCDirector() override;

    virtual bool init();
    uint64_t classTypeId() override;
    virtual void setAnimationInterval(double seconds) = 0;
    virtual void stopAnimation() = 0;
    virtual void startAnimation() = 0;
    virtual void mainLoop() = 0;
    virtual CCScheduler* getScheduler() const;
    virtual void setScheduler(CCScheduler* scheduler);
    virtual CCActionManager* getActionManager() const;
    virtual void setActionManager(CCActionManager* manager);
    virtual CCTouchDispatcher* getTouchDispatcher() const;
    virtual void setTouchDispatcher(CCTouchDispatcher* dispatcher);
    virtual CCKeypadDispatcher* getKeypadDispatcher() const;
    virtual void setKeypadDispatcher(CCKeypadDispatcher* dispatcher);
    virtual CCAccelerometerBridge* getAccelerometer() const;
    virtual void setAccelerometer(CCAccelerometerBridge* accelerometer);
    virtual float getDeltaTime() const;

    // The drawing surface. Not deleted by the director: the platform owns its one view.
    void setGLView(CCEGLViewProtocol* view);
    CCEGLViewProtocol* getGLView() const { return m_glView; }
    // The view's design resolution changed: new window size, statistics labels and GL defaults.
    void designResolutionChanged(CCEGLViewProtocol* view);

    // The clock read at the start of every frame; null restores the system clock. Not owned.
    void setClock(CCClock* clock);
    CCClock* getClock() const { return m_clock; }

    // Scenes. Every switch happens at the start of the next drawn frame.
    void runWithScene(CCScene* scene);
    // With an empty scene stack this is runWithScene.
    void replaceScene(CCScene* scene);
    // The running scene stays on the stack (paused, not cleaned up) under the new one.
    void pushScene(CCScene* scene);
    // Returns to the scene below the top; refused when only one scene is on the stack.
    void popScene();
    CCScene* getRunningScene() const { return m_runningScene; }
    CCScene* getNextScene() const { return m_nextScene; }
    bool isCleanUpOldScene() const { return m_cleanUpOldScene; }
    uint32_t getSceneStackCount() const;

    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    double getAnimationInterval() const { return m_animationInterval; }
    uint32_t getTotalFrames() const { return m_totalFrames; }

    CCSize2D getWinSize() const { return m_winSize; }
    CCSize2D getWinSizeInPixels() const;
    float getContentScaleFactor() const { return m_contentScaleFactor; }
    // View coordinates (origin top left) to GL coordinates (origin bottom left).
    CCPoint2D screenToGL(const CCPoint2D& point) const;

    void setGLDefaults();
    void setDepthTest(bool on);
    void setProjection(int32_t mode);
    int32_t getProjection() const { return m_projection; }
    void setProjectionDelegate(CCProjectionDelegate* delegate) { m_projectionDelegate = delegate; }

    void setNotificationNode(CCNode* node);
    CCNode* getNotificationNode() const { return m_notificationNode; }

    void setStatisticsShown(bool shown) { m_statisticsShown = shown; }
    bool isStatisticsShown() const { return m_statisticsShown; }
    static void setStatisticsLabelFactory(CCStatisticsLabelFactory factory);
    void createStatisticsLabels();
    CCNode* getFrameRateLabel() const { return m_frameRateLabel; }
    CCNode* getSecondsPerFrameLabel() const { return m_secondsPerFrameLabel; }
    CCNode* getDrawCountLabel() const { return m_drawCountLabel; }
    float getSecondsPerFrame() const { return m_secondsPerFrame; }

    // The next main-loop call purges the director instead of drawing.
    void end() { m_endRequested = true; }
    void purge();
    // One frame without the pool drain (the GL view's redraw after a resize).
    void drawFrame();

protected:
    CCDirector();
    void computeDeltaTime();
    void switchToNextScene();
    void showStatistics();
    float secondsSince(const CCTimeValue& earlier, const CCTimeValue& now) const;

    CCScheduler* m_scheduler = nullptr;
    CCActionManager* m_actionManager = nullptr;
    CCTouchDispatcher* m_touchDispatcher = nullptr;
    CCKeypadDispatcher* m_keypadDispatcher = nullptr;
    CCAccelerometerBridge* m_accelerometer = nullptr;
    float m_deltaTime = 0.0f;
    bool m_endRequested = false;
    CCEGLViewProtocol* m_glView = nullptr;
    double m_animationInterval = 1.0 / 30.0;
    double m_oldAnimationInterval = 1.0 / 30.0;
    bool m_statisticsShown = false;
    float m_accumulatedStatisticsTime = 0.0f;
    float m_frameRate = 0.0f;
    CCNode* m_frameRateLabel = nullptr;
    CCNode* m_secondsPerFrameLabel = nullptr;
    CCNode* m_drawCountLabel = nullptr;
    bool m_paused = false;
    uint32_t m_totalFrames = 0;
    uint32_t m_statisticsFrames = 0;
    float m_secondsPerFrame = 0.0f;
    CCScene* m_runningScene = nullptr;
    CCScene* m_nextScene = nullptr;
    bool m_cleanUpOldScene = false;
    CCArray* m_sceneStack = nullptr;
    CCTimeValue m_lastFrameTime;
    bool m_nextDeltaTimeZero = false;
    int32_t m_projection = kCCProjection3D;
    CCSize2D m_winSize;
    float m_contentScaleFactor = 1.0f;
    CCNode* m_notificationNode = nullptr;
    CCProjectionDelegate* m_projectionDelegate = nullptr;
    CCClock* m_clock = nullptr;
};

// The concrete director: stopping the animation makes it invalid, and an invalid director draws
// nothing while the display link keeps calling.
class CCDisplayLinkDirector : public CCDirector {
public:
    void setAnimationInterval(double seconds) override;
    void stopAnimation() override;
    void startAnimation() override;
    void mainLoop() override;
    bool isInvalid() const { return m_invalid; }

private:
    friend class CCDirector;
    CCDisplayLinkDirector() = default;
    bool m_invalid = false;
};

} // namespace engine
