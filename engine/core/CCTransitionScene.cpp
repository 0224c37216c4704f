/*
 * Runs two scenes inside a third one and then hands control to the incoming scene. Init retains
 * both scenes and the destructor releases them. While the transition is entered, draw visits both,
 * since neither is added as its child here. A subclass ends its animation with finish, which
 * schedules switchToIncoming; that replaces the running scene, and the transition's own onExit and
 * cleanup then pass the closing calls on to the two scenes.
 */
#include "engine/core/CCTransitionScene.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCTouchDispatcher.h"

namespace engine {

CCTransitionScene::CCTransitionScene() = default;

CCTransitionScene::~CCTransitionScene()
{
    CC_SAFE_RELEASE(m_incoming);
    CC_SAFE_RELEASE(m_outgoing);
}

CCTransitionScene* CCTransitionScene::create(float duration, CCScene* scene)
{
    CCTransitionScene* transition = new CCTransitionScene();
    return finishCreate(transition, transition->initWithDuration(duration, scene));
}

bool CCTransitionScene::initWithDuration(float duration, CCScene* scene)
{
    ENGINE_CHECK_RET(scene, false, "transition: null incoming scene");
    if (!CCScene::init()) return false;
    m_duration = duration;
    // Retained before the old value is released, so a repeated init with the same scene cannot
    // destroy it in between.
    scene->retain();
    CC_SAFE_RELEASE(m_incoming);
    m_incoming = scene;
    CCScene* outgoing = CCDirector::instance()->getRunningScene();
    if (!outgoing) outgoing = CCScene::create();
    // The incoming scene is already held at this point; when the check fails, the destructor
    // releases it.
    ENGINE_CHECK_RET(outgoing != scene, false, "transition: the incoming scene is the running scene");
    outgoing->retain();
    CC_SAFE_RELEASE(m_outgoing);
    m_outgoing = outgoing;
    // Virtual, so a subclass can put the outgoing scene on top before anything is drawn.
    sceneOrder();
    return true;
}

void CCTransitionScene::sceneOrder() { m_incomingOnTop = true; }

void CCTransitionScene::onEnter()
{
    CCScene::onEnter();
    CCDirector::instance()->getTouchDispatcher()->setDispatchEvents(false);
    m_outgoing->onExitTransitionBegin();
    m_incoming->onEnter();
}

void CCTransitionScene::onExit()
{
    CCScene::onExit();
    CCDirector::instance()->getTouchDispatcher()->setDispatchEvents(true);
    m_outgoing->onExit();
    m_incoming->onEnterTransitionDone();
}

void CCTransitionScene::cleanup()
{
    CCScene::cleanup();
    // The flag is set in switchToIncoming, so an outgoing scene that the director wants to keep is
    // not cleaned up.
    if (m_cleanUpOutgoing) m_outgoing->cleanup();
}

void CCTransitionScene::draw()
{
    CCScene::draw();
    if (m_incomingOnTop) {
        m_outgoing->visit();
        m_incoming->visit();
    } else {
        m_incoming->visit();
        m_outgoing->visit();
    }
}

void CCTransitionScene::resetForDisplay(CCScene* scene, bool visible)
{
    scene->setVisible(visible);
    scene->setPosition(CCPoint2D(0.0f, 0.0f));
    scene->setScale(1.0f);
    scene->setRotation(0.0f);
    scene->getCamera()->reset();
}

void CCTransitionScene::finish()
{
    resetForDisplay(m_incoming, true);
    resetForDisplay(m_outgoing, false);
    scheduleCallback(cc_timer_selector(CCTransitionScene::switchToIncoming), 0.0f);
}

void CCTransitionScene::showIncomingOnly()
{
    m_incoming->setVisible(true);
    m_outgoing->setVisible(false);
}

void CCTransitionScene::switchToIncoming(float)
{
    // Unscheduled first so that the replacement is requested once.
    unscheduleCallback(cc_timer_selector(CCTransitionScene::switchToIncoming));
    CCDirector* director = CCDirector::instance();
    m_cleanUpOutgoing = director->isCleanUpOldScene();
    director->replaceScene(m_incoming);
    // finish() hid the outgoing scene; this makes it visible again for a holder that shows it
    // later.
    m_outgoing->setVisible(true);
}

} // namespace engine
