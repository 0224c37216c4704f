/*
 * Runs the engine's frame loop and owns the services and scenes it drives. The first instance()
 * call builds the display-link director, and init creates the services. Scene calls only edit the
 * scene stack and note a pending scene in m_nextScene, which drawFrame swaps in between the
 * scheduler update and drawing. The display link enters through mainLoop, which draws a frame and
 * drains the pool, or after end() runs purge, which takes the scenes, caches and view down and
 * drops the director's creation reference. Time steps come from m_clock measured against
 * m_lastFrameTime, so starting and resuming both reset that field.
 */
#include "engine/core/CCDirector.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/CCAccelerometerBridge.h"
#include "engine/core/CCActionManager.h"
#include "engine/core/CCApplicationProtocol.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/core/CCConfiguration.h"
#include "engine/core/CCEGLViewProtocol.h"
#include "engine/core/CCKeypadDispatcher.h"
#include "engine/core/CCLabelProtocol.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCNotificationCenter.h"
#include "engine/core/CCScene.h"
#include "engine/core/CCScheduler.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/core/CCTransitionScene.h"
#include "engine/render/CCAnimationCache.h"
#include "engine/render/CCBMFontConfiguration.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/CCDrawPrimitives.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCGLStateCache.h"
#include "engine/render/CCMatrixStack.h"

namespace engine {

namespace {

// Set by instance() and cleared by the destructor, so an instance() call after a completed purge
// builds a fresh director.
CCDirector* g_director = nullptr;
// Belongs to the process rather than to one director: neither init nor the destructor touches it,
// so an installed factory also serves a later director.
CCStatisticsLabelFactory g_labelFactory = nullptr;

// The engine's caches, emptied by the purge in this order (fonts and frames before the textures
// they hold, textures before the shaders, file lookup after everything that resolves names).
void purgeEngineCaches()
{
    purgeBitmapFontCache();
    drawPrimitivesFree();
    CCAnimationCache::purge();
    CCSpriteFrameCache::purge();
    CCTextureCache::purge();
    CCShaderCache::purge();
    CCFileUtils::purge();
    CCConfiguration::purge();
    CCNotificationCenter::purge();
    glStateInvalidate();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Creation and destruction

CCDirector* CCDirector::instance()
{
    if (!g_director) {
        // The pointer is stored before init runs, so code reached from init that asks for
        // instance() gets this object instead of starting a second creation. The reference made by
        // new is the one purge() releases.
        g_director = new CCDisplayLinkDirector();
        g_director->init();
    }
    return g_director;
}

bool CCDirector::hasInstance() { return g_director != nullptr; }

CCDirector::CCDirector() = default;

bool CCDirector::init()
{
    m_notificationNode = nullptr;
    m_runningScene = nullptr;
    m_nextScene = nullptr;
    m_animationInterval = m_oldAnimationInterval = 1.0 / 30.0;
    m_sceneStack = new CCArray(1);
    m_projection = kCCProjection3D;
    m_projectionDelegate = nullptr;
    m_statisticsShown = false;
    m_accumulatedStatisticsTime = 0.0f;
    m_frameRate = 0.0f;
    m_statisticsFrames = 0;
    m_totalFrames = 0;
    m_frameRateLabel = m_secondsPerFrameLabel = m_drawCountLabel = nullptr;
    m_paused = false;
    m_lastFrameTime = CCTimeValue();
    m_nextDeltaTimeZero = false;
    m_endRequested = false;
    m_winSize = CCSize2D();
    m_glView = nullptr;
    m_contentScaleFactor = 1.0f;
    m_clock = CCSystemClock::shared();

    m_scheduler = new CCScheduler();
    m_actionManager = new CCActionManager();
    // The action manager is driven as an ordinary scheduler target. System priority is what makes
    // actions step before the other per-frame updates.
    m_scheduler->scheduleFrameUpdateForTarget(m_actionManager, CCScheduler::kPrioritySystem, false);
    m_touchDispatcher = new CCTouchDispatcher();
    m_touchDispatcher->init();
    m_keypadDispatcher = new CCKeypadDispatcher();
    m_accelerometer = new CCAccelerometerBridge();
    // Balanced by the pop in the destructor.
    CCAutoreleasePoolStack::instance()->push();
    return true;
}

// Scenes and labels are let go before the scheduler, action manager and dispatchers, because nodes
// being destroyed may still reach those through the director.
CCDirector::~CCDirector()
{
    CC_SAFE_RELEASE(m_frameRateLabel);
    CC_SAFE_RELEASE(m_secondsPerFrameLabel);
    CC_SAFE_RELEASE(m_drawCountLabel);
    CC_SAFE_RELEASE(m_runningScene);
    CC_SAFE_RELEASE(m_notificationNode);
    CC_SAFE_RELEASE(m_sceneStack);
    CC_SAFE_RELEASE(m_scheduler);
    CC_SAFE_RELEASE(m_actionManager);
    // Nodes the last pool still frees may let go of their touch handlers: they find no dispatcher.
    CC_SAFE_RELEASE_NULL(m_touchDispatcher);
    CC_SAFE_RELEASE(m_keypadDispatcher);
    // The accelerometer bridge is owned by plain delete, unlike the reference-counted members
    // around it.
    delete m_accelerometer;
    m_accelerometer = nullptr;
    CCAutoreleasePoolStack::instance()->pop();
    CCAutoreleasePoolStack::destroyInstance();
    // Cleared last, so objects freed by the pool drain above that call instance() still find this
    // director and do not create a new one.
    if (g_director == this) g_director = nullptr;
}

uint64_t CCDirector::classTypeId() { return typeIdOf<CCDirector>(); }

// ---------------------------------------------------------------------------------------------
// Owned services

CCScheduler* CCDirector::getScheduler() const { return m_scheduler; }

void CCDirector::setScheduler(CCScheduler* scheduler)
{
    if (scheduler == m_scheduler) return;
    CC_SAFE_RETAIN(scheduler);
    CC_SAFE_RELEASE(m_scheduler);
    m_scheduler = scheduler;
}

CCActionManager* CCDirector::getActionManager() const { return m_actionManager; }

void CCDirector::setActionManager(CCActionManager* manager)
{
    if (manager == m_actionManager) return;
    CC_SAFE_RETAIN(manager);
    CC_SAFE_RELEASE(m_actionManager);
    m_actionManager = manager;
}

CCTouchDispatcher* CCDirector::getTouchDispatcher() const { return m_touchDispatcher; }

void CCDirector::setTouchDispatcher(CCTouchDispatcher* dispatcher)
{
    if (dispatcher == m_touchDispatcher) return;
    CC_SAFE_RETAIN(dispatcher);
    CC_SAFE_RELEASE(m_touchDispatcher);
    m_touchDispatcher = dispatcher;
}

CCKeypadDispatcher* CCDirector::getKeypadDispatcher() const { return m_keypadDispatcher; }

void CCDirector::setKeypadDispatcher(CCKeypadDispatcher* dispatcher)
{
    // Retaining before releasing keeps the object alive when the current dispatcher is passed in
    // again, so this setter needs no equality test.
    CC_SAFE_RETAIN(dispatcher);
    CC_SAFE_RELEASE(m_keypadDispatcher);
    m_keypadDispatcher = dispatcher;
}

CCAccelerometerBridge* CCDirector::getAccelerometer() const { return m_accelerometer; }

// Takes ownership of the pointer, which is later freed with delete. The equality test matters
// here: without it, passing the current bridge would delete the object that is about to be stored.
void CCDirector::setAccelerometer(CCAccelerometerBridge* accelerometer)
{
    if (accelerometer == m_accelerometer) return;
    delete m_accelerometer;
    m_accelerometer = accelerometer;
}

float CCDirector::getDeltaTime() const { return m_deltaTime; }

void CCDirector::setClock(CCClock* clock) { m_clock = clock ? clock : CCSystemClock::shared(); }

// ---------------------------------------------------------------------------------------------
// GL view, projection, window

void CCDirector::setGLView(CCEGLViewProtocol* view)
{
    if (view == m_glView) return;
    m_glView = view;
    // A null view only detaches: the window size and labels keep their last values, and drawFrame
    // then skips clearing and presenting.
    if (!view) return;
    // The size must be set first, since the label font size and the projection are both computed
    // from it.
    m_winSize = view->designResolution();
    createStatisticsLabels();
    setGLDefaults();
    view->setTouchDelegate(m_touchDispatcher);
    m_touchDispatcher->setDispatchEvents(true);
}

void CCDirector::designResolutionChanged(CCEGLViewProtocol* view)
{
    // Notices from a view other than the current one are ignored, so they cannot overwrite the
    // window size.
    if (!view || view != m_glView) return;
    m_winSize = view->designResolution();
    createStatisticsLabels();
    setGLDefaults();
}

CCSize2D CCDirector::getWinSizeInPixels() const
{
    return CCSize2D(m_winSize.width * m_contentScaleFactor, m_winSize.height * m_contentScaleFactor);
}

// Undoes the current projection and model-view transform for a point on the z = 0 plane. The point
// comes back unchanged when the design size has a zero side or the combined matrix has no inverse.
CCPoint2D CCDirector::screenToGL(const CCPoint2D& point) const
{
    CCSize2D design = m_glView ? m_glView->designResolution() : m_winSize;
    if (design.width == 0.0f || design.height == 0.0f) return point;
    CCMat4 projection, modelView, transform, inverse;
    matrixStackGetTop(kMatrixModeProjection, &projection);
    matrixStackGetTop(kMatrixModeModelView, &modelView);
    mat4Multiply(&transform, &projection, &modelView);
    if (!mat4Inverse(&inverse, &transform)) return point;
    // The depth of z = 0 in clip space.
    float z = transform.mat[15] != 0.0f ? transform.mat[14] / transform.mat[15] : 0.0f;
    // Maps view coordinates to the -1 to 1 clip range and flips y. With a 480 x 320 design size,
    // the point (120, 80) gives x = 240 / 480 - 1 = -0.5 and y = 1 - 160 / 320 = 0.5.
    CCVec3 clip{2.0f * point.x / design.width - 1.0f, 1.0f - 2.0f * point.y / design.height, z};
    CCVec3 result;
    vec3TransformCoord(&result, &clip, &inverse);
    return CCPoint2D(result.x, result.y);
}

void CCDirector::setGLDefaults()
{
    // This blend pair expects colours already multiplied by their alpha.
    glStateBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    setDepthTest(false);
    // Reapplies the current mode, because its matrices depend on the window size that may just
    // have changed.
    setProjection(m_projection);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void CCDirector::setDepthTest(bool on)
{
    if (on) {
        glClearDepthf(1.0f);
        glEnable(GL_DEPTH_TEST);
        // Less-or-equal lets a later draw at the same depth replace an earlier one, so drawing
        // order still decides between coplanar nodes.
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

// Applies the viewport, then rebuilds the projection and model-view matrices from the window size.
// The custom mode leaves both matrices to the delegate, which runs while m_projection still holds
// the previous mode.
void CCDirector::setProjection(int32_t mode)
{
    CCSize2D size = m_winSize;
    if (m_glView) m_glView->applyViewport(0.0f, 0.0f, size.width, size.height);
    switch (mode) {
    case kCCProjection2D: {
        CCMat4 ortho;
        matrixStackSelectMode(kMatrixModeProjection);
        matrixStackLoadIdentity();
        mat4Orthographic(&ortho, 0.0f, size.width, 0.0f, size.height, -1024.0f, 1024.0f);
        matrixStackMultiply(&ortho);
        // Both built-in modes finish with the model-view stack selected, so the push and pop in
        // drawFrame act on that stack.
        matrixStackSelectMode(kMatrixModeModelView);
        matrixStackLoadIdentity();
        break;
    }
    case kCCProjection3D: {
        // Places the eye where a 60 degree view shows about one window height at z = 0, so design
        // units there match the 2D projection closely. For height 320 the eye is at 320 / 1.1566 =
        // 276.7, and 2 x 276.7 x tan 30 is about 319.5. The far plane at twice that distance
        // leaves equal depth behind the z = 0 plane.
        float zEye = size.height / 1.1566f;
        CCMat4 perspective, lookAt;
        matrixStackSelectMode(kMatrixModeProjection);
        matrixStackLoadIdentity();
        // The height test comes first to avoid dividing by zero; if it or the matrix call fails,
        // the projection stays identity.
        if (size.height != 0.0f && mat4Perspective(&perspective, 60.0f, size.width / size.height, 0.1f, zEye * 2.0f))
            matrixStackMultiply(&perspective);
        matrixStackSelectMode(kMatrixModeModelView);
        matrixStackLoadIdentity();
        CCVec3 eye{size.width / 2.0f, size.height / 2.0f, zEye};
        CCVec3 centre{size.width / 2.0f, size.height / 2.0f, 0.0f};
        CCVec3 up{0.0f, 1.0f, 0.0f};
        // A zero window size has no view direction; keep identity then.
        if (zEye != 0.0f) {
            mat4LookAt(&lookAt, &eye, &centre, &up);
            matrixStackMultiply(&lookAt);
        }
        break;
    }
    case kCCProjectionCustom:
        if (m_projectionDelegate) m_projectionDelegate->updateProjection();
        break;
    default:
        break;
    }
    m_projection = mode;
    glStateMarkProjectionDirty();
}

void CCDirector::setNotificationNode(CCNode* node)
{
    CC_SAFE_RETAIN(node);
    CC_SAFE_RELEASE(m_notificationNode);
    m_notificationNode = node;
}

// ---------------------------------------------------------------------------------------------
// Statistics

void CCDirector::setStatisticsLabelFactory(CCStatisticsLabelFactory factory) { g_labelFactory = factory; }

void CCDirector::createStatisticsLabels()
{
    if (m_frameRateLabel || m_secondsPerFrameLabel || m_drawCountLabel) {
        CC_SAFE_RELEASE_NULL(m_frameRateLabel);
        CC_SAFE_RELEASE_NULL(m_secondsPerFrameLabel);
        CC_SAFE_RELEASE_NULL(m_drawCountLabel);
        CCFileUtils::instance()->clearPathCache();
    }
    if (!g_labelFactory) return;
    // Scales from 24 points at a shorter side of 320 and drops the fraction: 480 x 320 gives 24,
    // and 1024 x 768 gives 57.6, cut to 57.
    float fontSize = static_cast<float>(static_cast<int>(std::min(m_winSize.width, m_winSize.height) / 320.0f * 24.0f));
    m_frameRateLabel = g_labelFactory("00.0", "Arial", fontSize);
    m_secondsPerFrameLabel = g_labelFactory("0.000", "Arial", fontSize);
    m_drawCountLabel = g_labelFactory("000", "Arial", fontSize);
    // The factory returns autoreleased labels, so without these retains the next pool drain could
    // free them.
    CC_SAFE_RETAIN(m_frameRateLabel);
    CC_SAFE_RETAIN(m_secondsPerFrameLabel);
    CC_SAFE_RETAIN(m_drawCountLabel);
    CCPoint2D origin = m_glView ? m_glView->visibleOrigin() : CCPoint2D();
    CCNode* labels[3] = {m_frameRateLabel, m_secondsPerFrameLabel, m_drawCountLabel};
    for (int i = 0; i < 3; ++i) {
        if (!labels[i]) continue;
        CCSize2D size = labels[i]->getContentSize();
        // Stacks the labels upwards from the visible origin, frame rate lowest. With labels 20
        // high, the centres sit at 10, 30 and 50.
        labels[i]->setPosition(origin + CCPoint2D(size.width / 2.0f, static_cast<float>(2 * i + 1) * size.height / 2.0f));
    }
}

namespace {
// A null label, or one that does not implement CCLabelProtocol, is silently left alone.
void setLabelText(CCNode* label, const char* text)
{
    if (CCLabelProtocol* protocol = dynamic_cast<CCLabelProtocol*>(label)) protocol->setString(text);
}
} // namespace

void CCDirector::showStatistics()
{
    m_statisticsFrames++;
    m_accumulatedStatisticsTime += m_deltaTime;
    if (m_frameRateLabel && m_secondsPerFrameLabel && m_drawCountLabel) {
        // The texts change only after more than half a second has built up, and the frame rate is
        // the average over that stretch: 30 frames in 0.6 seconds show 50.0.
        if (m_accumulatedStatisticsTime > 0.5f) {
            char text[16];
            // This value was measured at the end of the previous frame, since drawFrame updates it
            // only after presenting.
            std::snprintf(text, sizeof text, "%.3f", m_secondsPerFrame);
            setLabelText(m_secondsPerFrameLabel, text);
            m_frameRate = static_cast<float>(m_statisticsFrames) / m_accumulatedStatisticsTime;
            m_statisticsFrames = 0;
            m_accumulatedStatisticsTime = 0.0f;
            std::snprintf(text, sizeof text, "%.1f", m_frameRate);
            setLabelText(m_frameRateLabel, text);
            // Read before the labels are visited, so the figure leaves out the labels' own draw
            // calls for this frame.
            std::snprintf(text, sizeof text, "%4lu", static_cast<unsigned long>(glStateDrawCalls()));
            setLabelText(m_drawCountLabel, text);
        }
        m_drawCountLabel->visit();
        m_frameRateLabel->visit();
        m_secondsPerFrameLabel->visit();
    }
    glStateResetDrawCalls();
}

// ---------------------------------------------------------------------------------------------
// Scenes

uint32_t CCDirector::getSceneStackCount() const { return m_sceneStack->count(); }

// Starts the first scene. This method and replaceScene hand over to each other, but on opposite
// stack states (not empty here, empty there), so the calls cannot loop.
void CCDirector::runWithScene(CCScene* scene)
{
    ENGINE_CHECK(scene, "runWithScene: null scene");
    if (m_sceneStack->count() > 0) {
        CCLog("Engine: runWithScene: a scene already runs; replacing it instead (use replaceScene)");
        replaceScene(scene);
        return;
    }
    m_cleanUpOldScene = false;
    m_sceneStack->addObject(scene);
    // m_nextScene takes no reference of its own; it follows the top of the scene stack until
    // switchToNextScene retains it.
    m_nextScene = scene;
    startAnimation();
}

void CCDirector::replaceScene(CCScene* scene)
{
    ENGINE_CHECK(scene, "replaceScene: null scene");
    if (m_sceneStack->count() == 0) {
        runWithScene(scene);
        return;
    }
    m_cleanUpOldScene = true;
    // Only the top slot changes, so scenes pushed below stay. The outgoing scene survives until
    // the switch through the reference held by m_runningScene.
    m_sceneStack->replaceObjectAtIndex(m_sceneStack->count() - 1, scene);
    m_nextScene = scene;
}

void CCDirector::pushScene(CCScene* scene)
{
    ENGINE_CHECK(scene, "pushScene: null scene");
    if (m_sceneStack->count() == 0) {
        runWithScene(scene);
        return;
    }
    // The covered scene will be shown again, so it must exit without cleanup.
    m_cleanUpOldScene = false;
    m_sceneStack->addObject(scene);
    m_nextScene = scene;
}

void CCDirector::popScene()
{
    ENGINE_CHECK(m_sceneStack->count() > 1, "popScene: no scene below the top; use replaceScene");
    m_sceneStack->removeObjectAtIndex(m_sceneStack->count() - 1);
    // The popped scene has left the stack for good, so the switch also cleans it up.
    m_cleanUpOldScene = true;
    m_nextScene = static_cast<CCScene*>(m_sceneStack->lastObject());
}

// Moves m_nextScene into m_runningScene. When the next scene is a transition, the outgoing scene
// gets no exit calls here, because the transition still shows it and ends it itself.
void CCDirector::switchToNextScene()
{
    CCScene* previous = m_runningScene;
    CCScene* next = m_nextScene;
    CCTransitionScene* runningTransition = dynamic_cast<CCTransitionScene*>(previous);
    bool nextIsTransition = dynamic_cast<CCTransitionScene*>(next) != nullptr;

    // Kept alive through the exit calls below, which may replace scenes again.
    next->retain();
    if (!nextIsTransition && previous) {
        previous->onExitTransitionBegin();
        previous->onExit();
        if (m_cleanUpOldScene) previous->cleanup();
    }
    if (runningTransition && !nextIsTransition) {
        // A transition's own exit turns touch delivery back on; make sure of it even when the
        // transition was replaced before it finished.
        m_touchDispatcher->setDispatchEvents(true);
        // A transition replaced by another scene than its incoming one leaves that scene on
        // stage: take it off, as the transition would have.
        CCScene* abandoned = runningTransition->getIncomingScene();
        if (abandoned && abandoned != next && abandoned->isRunning()) {
            abandoned->onExitTransitionBegin();
            abandoned->onExit();
            if (m_cleanUpOldScene) abandoned->cleanup();
        }
    }
    CC_SAFE_RELEASE(previous);
    m_runningScene = next; // keeps the retain taken above
    // An exit callback above may have requested yet another scene; clearing only a matching
    // pointer keeps that request for the next frame.
    if (m_nextScene == next) m_nextScene = nullptr;
    // After a transition the incoming scene is already on stage; any other scene enters now.
    if (!runningTransition || !next->isRunning()) {
        next->onEnter();
        next->onEnterTransitionDone();
    }
}

// ---------------------------------------------------------------------------------------------
// Pause and time

void CCDirector::pause()
{
    // Without this guard a second pause would save 0.25 as the interval to restore.
    if (m_paused) return;
    m_oldAnimationInterval = m_animationInterval;
    // A paused director keeps drawing at about four frames a second, while drawFrame skips the
    // scheduler.
    setAnimationInterval(0.25);
    m_paused = true;
}

void CCDirector::resume()
{
    if (!m_paused) return;
    setAnimationInterval(m_oldAnimationInterval);
    CCTimeValue now;
    // Restarts time measurement so the pause does not show up as one large step. Setting the
    // interval does this too, but only when the animation is not stopped.
    if (m_clock->now(now)) m_lastFrameTime = now;
    m_paused = false;
    m_deltaTime = 0.0f;
}

// Example: from 10 s 999000 us to 11 s 15000 us is 1000000 - 984000 = 16000 us, giving 0.016.
float CCDirector::secondsSince(const CCTimeValue& earlier, const CCTimeValue& now) const
{
    // Whole microseconds first: the same step gives the same float whether or not it crosses a second.
    const int64_t micros = (now.seconds - earlier.seconds) * 1000000 + (now.microseconds - earlier.microseconds);
    return static_cast<float>(static_cast<double>(micros) / 1000000.0);
}

void CCDirector::computeDeltaTime()
{
    CCTimeValue now;
    // When the clock cannot be read, this step is zero and m_lastFrameTime stays, so the next
    // successful reading covers the whole gap.
    if (!m_clock->now(now)) {
        m_deltaTime = 0.0f;
        return;
    }
    if (m_nextDeltaTimeZero) {
        m_nextDeltaTimeZero = false;
        m_deltaTime = 0.0f;
    } else {
        // A clock set backwards gives zero instead of a negative step, and the next step is
        // measured from the new reading.
        m_deltaTime = std::max(0.0f, secondsSince(m_lastFrameTime, now));
    }
    m_lastFrameTime = now;
}

// ---------------------------------------------------------------------------------------------
// The frame

void CCDirector::drawFrame()
{
    computeDeltaTime();
    if (!m_paused) m_scheduler->update(m_deltaTime);
    // Without a view there is no surface (and maybe no GL context) to clear or present.
    if (m_glView) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Running after the scheduler lets a scene change requested by an update show in this same
    // frame; one requested while visiting waits for the next. It also comes before the matrix
    // push, so a projection set by an entering scene is not undone by the pop.
    if (m_nextScene) switchToNextScene();
    matrixStackPush();
    if (m_runningScene) m_runningScene->visit();
    if (m_notificationNode) m_notificationNode->visit();
    if (m_statisticsShown) showStatistics();
    matrixStackPop();
    m_totalFrames++;
    if (m_glView) m_glView->swapBuffers();
    if (m_statisticsShown) {
        CCTimeValue now;
        // Measures from the clock reading at the start of this frame through the buffer swap, so
        // it is the time spent on the frame, not the interval between frames.
        if (m_clock->now(now)) m_secondsPerFrame = secondsSince(m_lastFrameTime, now);
    }
}

// Stops timers and touch delivery first, so neither can call into the scene while it is being
// taken down.
void CCDirector::purge()
{
    m_scheduler->unscheduleAll();
    m_touchDispatcher->removeAllDelegates();
    if (m_runningScene) {
        m_runningScene->onExitTransitionBegin();
        m_runningScene->onExit();
        m_runningScene->cleanup();
        m_runningScene->release();
    }
    m_runningScene = nullptr;
    m_nextScene = nullptr;
    m_sceneStack->removeAllObjects();
    stopAnimation();
    CC_SAFE_RELEASE_NULL(m_frameRateLabel);
    CC_SAFE_RELEASE_NULL(m_secondsPerFrameLabel);
    CC_SAFE_RELEASE_NULL(m_drawCountLabel);
    // Runs before the view shuts down, because freeing textures and shaders needs a live GL
    // context.
    purgeEngineCaches();
    if (m_glView) m_glView->shutDown();
    m_glView = nullptr;
    // Drops the creation reference, which normally destroys this object, so nothing may touch a
    // member after it.
    release();
}

// ---------------------------------------------------------------------------------------------
// CCDisplayLinkDirector

void CCDisplayLinkDirector::setAnimationInterval(double seconds)
{
    m_animationInterval = seconds;
    // The restart passes the new interval to the application. While stopped, the value is only
    // stored and takes effect at the next startAnimation.
    if (!m_invalid) {
        stopAnimation();
        startAnimation();
    }
}

void CCDisplayLinkDirector::stopAnimation() { m_invalid = true; }

void CCDisplayLinkDirector::startAnimation()
{
    CCTimeValue now;
    // Time spent stopped must not count towards the first step after the start.
    if (m_clock->now(now)) m_lastFrameTime = now;
    m_invalid = false;
    if (CCApplicationProtocol* application = CCApplicationProtocol::instance())
        application->setAnimationInterval(m_animationInterval);
}

void CCDisplayLinkDirector::mainLoop()
{
    // Tested before m_invalid, so end() also works on a stopped director. The flag is cleared
    // first because the object may be gone once purge returns.
    if (m_endRequested) {
        m_endRequested = false;
        purge(); // releases the director itself
        return;
    }
    if (m_invalid) return;
    drawFrame();
    // Draining after the frame keeps autoreleased objects alive through updating, drawing and
    // presenting.
    CCAutoreleasePoolStack::instance()->pop();
}

} // namespace engine
