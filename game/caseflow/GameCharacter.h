// The framed portrait of someone who speaks in the story: the detective (background, name) or a character of
// "npc_def" drawn from its layered layout under "suspects_definitions".
#pragma once
#include "engine/render/CCSprite.h"

#include <string>

namespace engine {
class CCLabelTTF;
class CCNode;
}

class GameCharacter : public engine::CCSprite {
public:
    static constexpr float kFrameScale = 0.63f;
    static constexpr float kBodyScale = 0.642f;
    static constexpr float kBackgroundScale = 1.36f;

    // A character portrait, filled by setCharacter; null when no loaded sheet holds the frame.
    static GameCharacter* create(const std::string& frameImage);
    // The detective's portrait, complete at once (a missing frame shows the error texture).
    static GameCharacter* createDetective(const std::string& frameImage);

    // Draws the character into the portrait; nothing on the detective's portrait or for an unknown id.
    void setCharacter(int characterId, bool withName);
    void setNameVisible(bool visible);

    bool isDetective() const { return detective; }
    bool isVoicePending() const { return voicePending; }
    void setVoicePending(bool pending) { voicePending = pending; }
    engine::CCNode* getBody() const { return body; }
    engine::CCSprite* getBackground() const { return background; }
    engine::CCLabelTTF* getNameLabel() const { return nameLabel; }
    int getCharacterId() const { return characterId; }

private:
    GameCharacter(const std::string& frameImage, bool isDetective);
    bool init() override;
    void addBackground();

    std::string frameImage;
    bool detective = false;
    bool voicePending = true;
    int characterId = -1;
    engine::CCNode* body = nullptr;
    engine::CCSprite* background = nullptr;
    engine::CCLabelTTF* nameLabel = nullptr;
};
