// Base of the engine's scene transitions: a temporary running scene that shows the outgoing and
// the incoming scene together and then hands over to the incoming one. Touch delivery is off
// while it runs. Subclasses animate and call finish() at their end.
#pragma once
#include "engine/core/CCScene.h"

namespace engine {

class CCTransitionScene : public CCScene {
public:
    CCTransitionScene();
    ~CCTransitionScene() override;
    // Autoreleased; null for a null scene.
    static CCTransitionScene* create(float duration, CCScene* scene);

    // The outgoing scene is the director's running scene, or a new empty scene when none runs.
    virtual bool initWithDuration(float duration, CCScene* scene);
    // Incoming on top (drawn last) in the base.
    virtual void sceneOrder();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void draw() override;

    // A scene as it is shown outside a transition: at the origin, scale 1, unrotated, default camera.
    static void resetForDisplay(CCScene* scene, bool visible);
    // Resets both scenes for normal display and schedules the switch for the next update.
    void finish();
    void showIncomingOnly();
    // Replaces the transition by the incoming scene (scheduled by finish).
    void switchToIncoming(float dt);

    CCScene* getIncomingScene() const { return m_incoming; }
    CCScene* getOutgoingScene() const { return m_outgoing; }
    float getDuration() const { return m_duration; }
    bool isIncomingOnTop() const { return m_incomingOnTop; }

protected:
    CCScene* m_incoming = nullptr;
    CCScene* m_outgoing = nullptr;
    float m_duration = 0.0f;
    bool m_incomingOnTop = true;
    bool m_cleanUpOutgoing = false;
};

} // namespace engine
