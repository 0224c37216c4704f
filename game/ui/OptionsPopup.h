// The pause menu the top bar's pause buttons open, in the office and in every minigame: resume, give up the
// running minigame, the main menu, the transition texts, music and sound, and in the office and on the board the
// board's challenges (or the offer to buy the board). It removes itself and tells its top bar on every way out;
// the first answer switches the buttons off, so a second tap while it closes answers nothing.
#pragma once
#include <vector>

#include "game/ui/OfficePopup.h"

namespace engine {
class CCMenu;
class CCMenuItemSprite;
class CCObject;
}

class ChallengeDescriptionNode;
class NoteButton;
class TopBar;

class OptionsPopup : public StandardOfficePopup {
public:
    enum OptionsContext { kOffice = 0, kBoard = 1, kOtherMinigame = 2 };
    static constexpr int kTapSound = 63;
    static constexpr int kIconTag = 7;
    static constexpr int kBoardChallenges = 3;

    static OptionsPopup* create(TopBar* bar);

    int getPopupType() override { return OfficePopupOptions; }
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchEnded(engine::CCTouch*, engine::CCEvent*) override {}
    void setTouchEnabled(bool enabled) override;
    // The back key cannot close it.
    void close() override {}
    // Resume's close has ended: removes the popup and posts "Game Resumed".
    void onClosed(engine::CCNode* node) override;

    void onResume(engine::CCObject* sender);
    void onAbandon(engine::CCObject* sender);
    void onMainMenu(engine::CCObject* sender);
    void onToggleTransitions(engine::CCObject* sender);
    void onToggleMusic(engine::CCObject* sender);
    void onToggleSound(engine::CCObject* sender);

    TopBar* getBar() const { return bar_; }
    int getContext() const { return context; }
    engine::CCMenu* getMenu() const { return menu; }
    NoteButton* getAbandonButton() const { return abandonButton; }
    NoteButton* getTransitionsButton() const { return transitionsButton; }
    engine::CCMenuItemSprite* getMusicToggle() const { return musicToggle; }
    engine::CCMenuItemSprite* getSoundToggle() const { return soundToggle; }
    engine::CCNode* getBuyBoardText() const { return buyBoardText; }
    const std::vector<ChallengeDescriptionNode*>& getChallengeLines() const { return challengeLines; }
    float getFrameWidth() const { return frameWidth; }
    float getFrameHeight() const { return frameHeight; }

private:
    explicit OptionsPopup(TopBar* bar);
    bool init() override;
    void offerBoardChallenges();
    void buildButtons();
    // The toggle's note with its icon (tag 7), dimmed under "off_001.png" when off.
    engine::CCNode* toggleImage(const char* icon, bool on, float iconScale);
    void setToggleImages(engine::CCMenuItemSprite* toggle, const char* icon, bool on);
    void refreshTransitionsButton();
    // True for the first answer that leaves the popup.
    bool takeAnswer();
    void removeAndTell(bool resumed);
    void finishAbandon();

    TopBar* bar_;
    bool skipTransitions = false;
    int context = kOffice;
    float frameWidth = 448.0f;
    float frameHeight = 425.0f;
    engine::CCMenu* menu = nullptr;
    NoteButton* abandonButton = nullptr;
    NoteButton* transitionsButton = nullptr;
    engine::CCMenuItemSprite* musicToggle = nullptr;
    engine::CCMenuItemSprite* soundToggle = nullptr;
    engine::CCNode* buyBoardText = nullptr;
    std::vector<ChallengeDescriptionNode*> challengeLines;
    bool answered = false;
};
