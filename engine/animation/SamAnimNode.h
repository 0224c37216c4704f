// The node that plays one .sam animation: started by section label, once or looping, advanced in
// its per-frame update at the file's frame rate times a speed factor, drawn as one textured quad
// per placed object in ascending object id. Tells its listener (not owned) when a section ends and
// when it passes a registered time event, and a second listener (not owned either) which images each
// draw placed where. Main thread only.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/animation/AnimationHandler.h"
#include "engine/core/CCNode.h"

class DetSamAnimNodeListener;

namespace SamAnim {

class SamAnimNodeListener;

struct TimeEvent {
    std::string label;
    float fraction = 0.0f;  // position in the section, 0 to 1
    int eventId = 0;
};

class SamAnimNode : public engine::CCNode {
public:
    enum State { kNoAnimation = -1, kNotStarted = 0, kPlaying = 1, kPaused = 2 };

    SamAnimNode() = default;
    ~SamAnimNode() override = default;

    // Autoreleased, or null when the animation cannot be loaded.
    static SamAnimNode* create(const std::string& path, int id, SamAnimNodeListener* listener);
    using engine::CCNode::init;
    bool init(const std::string& path, int id, SamAnimNodeListener* listener);

    // Starts the section at its first frame (also when it is playing already); false before
    // initialisation, for an empty label, or when the file holds no such label (nothing is drawn
    // then until a section that exists is played).
    bool playSection(const std::string& label, bool loop);
    void pause() { m_state = kPaused; }
    void resume() { m_state = kPlaying; }
    bool isPaused() const { return m_state == kPaused; }
    bool isPlaying() const { return m_state == kPlaying; }
    // Multiplies the file's frame rate while advancing (0 freezes the animation while it plays).
    void setSpeedFactor(float factor) { m_speedFactor = factor; }
    float getSpeedFactor() const { return m_speedFactor; }
    // Mirrors the drawing horizontally within the content width.
    void setFlipX(bool flip) { m_flipX = flip; }
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }

    // Registers an event at a fraction (0 to 1) of a section; it is reported once per start of the
    // section, when playback reaches it.
    void addTimeEvent(const std::string& sectionLabel, const std::string& eventLabel, float fraction, int eventId);

    void update(float dt) override;
    void draw() override;

    int getId() const { return m_id; }
    int getState() const { return m_state; }
    bool isLooping() const { return m_loop; }
    SamAnimNodeListener* getListener() const { return m_listener; }
    void setListener(SamAnimNodeListener* listener) { m_listener = listener; }
    // Told after each draw which images it drew; null for none.
    DetSamAnimNodeListener* getDrawListener() const { return m_drawListener; }
    void setDrawListener(DetSamAnimNodeListener* listener) { m_drawListener = listener; }
    const AnimationHandler& handler() const { return m_handler; }

private:
    int m_id = 0;
    SamAnimNodeListener* m_listener = nullptr;
    DetSamAnimNodeListener* m_drawListener = nullptr;
    AnimationHandler m_handler;
    bool m_loop = false;
    int m_state = kNoAnimation;
    bool m_flipX = false;
    bool m_flipY = false;
    float m_speedFactor = 1.0f;
    std::map<std::string, std::vector<TimeEvent>> m_timeEvents;
    std::vector<TimeEvent> m_pendingTimeEvents;
};

} // namespace SamAnim
