// A case's minigame until the scene of its type is built: a coloured stage listing the minigame's tasks, with a
// "solve" button (every judged task done) and a "give up" button, each of which queues the end of the minigame.
// It judges and ends the minigame as the minigame scenes do: the result dialogue ("PuzzleSuccess",
// "CityFail"...), the buyback offer, the success or failure dialogue, then the move on.
#pragma once
#include <string>

#include "game/ui/MinigameScene.h"

namespace engine {
class CCMenu;
class CCObject;
}

class PlaceholderMinigame : public MinigameScene {
public:
    // Where the buttons stand, in design points, right of the tab bar (scripts tap them).
    static constexpr float kButtonY = 120.0f;
    static constexpr float kSolveX = 600.0f;
    static constexpr float kGiveUpX = 850.0f;

    static PlaceholderMinigame* create(int minigameType, Case* caseRecord, bool filled);

    // The section prefix of the type's result dialogues: "Puzzle", "City", "Suspects", "Search".
    static const char* dialoguePrefix(int minigameType);

    void onSolveButton(engine::CCObject* sender);
    void onGiveUpButton(engine::CCObject* sender);
    engine::CCMenu* getMenu() const { return menu; }

    void onEnterTransitionDone() override;
    void evaluateEnd() override;
    void onSuccess() override;
    void onFail() override;
    void afterNewspaperSummary() override;

private:
    PlaceholderMinigame(int minigameType, Case* caseRecord, bool filled)
        : MinigameScene(minigameType, caseRecord, filled)
    {
    }
    bool init() override;
    void queueEnd();
    std::string section(const char* outcome) const;

    engine::CCMenu* menu = nullptr;
    bool ending = false;
};
