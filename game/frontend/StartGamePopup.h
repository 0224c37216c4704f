// Profile creation: the first visit to the mirror asks for the detective's name and sex (a man's or a woman's
// portrait card), then starts the game at the mirror.
#pragma once
#include <string>

#include "engine/extensions/CCEditBox.h"
#include "game/ui/OfficePopup.h"

namespace engine {
class CCMenu;
class CCMenuItem;
class CCSprite;
}

class StartGamePopup : public StandardOfficePopup, public engine::extension::CCEditBoxDelegate {
public:
    // In cocos2d a lower number is asked first, so the menu and the name box at -8001 come before
    // the popup at -8000.
    static constexpr int kTouchPriority = -8000;
    static constexpr int kMenuTouchPriority = -8001;

    // The profile index is not used.
    static StartGamePopup* create(OfficeScene* owner, int profileIndex);

    int getPopupType() override { return OfficePopupStartGame; }
    // Only the start button leaves the popup.
    void close() override {}
    void onBack() override {}

    void editingBegan(engine::extension::CCEditBox* box) override;
    void editingEnded(engine::extension::CCEditBox* box) override;
    void textChanged(engine::extension::CCEditBox* box, const std::string& text) override;
    void returnPressed(engine::extension::CCEditBox*) override {}

    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;

    void chooseMale(engine::CCObject* sender);
    void chooseFemale(engine::CCObject* sender);
    void onStartButton(engine::CCObject* sender);

    int getGender() const { return gender; }
    bool isNameEdited() const { return nameEdited; }
    engine::extension::CCEditBox* getNameBox() const { return nameBox; }
    // The card getters return the transparent menu item over the portrait, not the portrait
    // itself; it is null if that item was not created.
    engine::CCMenuItem* getMaleCard() const { return maleCardButton; }
    engine::CCMenuItem* getFemaleCard() const { return femaleCardButton; }
    engine::CCMenuItem* getStartButton() const { return startButton; }
    engine::CCSprite* getCheckMark() const { return checkMark; }

private:
    explicit StartGamePopup(OfficeScene* owner) : StandardOfficePopup(owner) {}
    bool initWithProfile();
    void choose(int sex);
    // Needs the frame, its size and the menu to be set. The second argument is the name field's
    // lower edge in frame coordinates.
    engine::CCNode* addCard(bool male, float nameFieldBottom);

    // 1 is the man and 2 the woman; the same numbers go to the part layout, the body reset and the
    // profile.
    int gender = 1;
    bool nameEdited = false;
    bool editBoxTouched = false;
    // Set by the first start tap and not cleared again, so a popup can start one game.
    bool started = false;
    // The widget pointers are plain references to children of the frame or menu and may be null
    // when creation fails, so they are tested before use.
    engine::extension::CCEditBox* nameBox = nullptr;
    engine::CCMenu* menu = nullptr;
    engine::CCMenuItem* maleCardButton = nullptr;
    engine::CCMenuItem* femaleCardButton = nullptr;
    engine::CCMenuItem* startButton = nullptr;
    // Check mark places in frame coordinates, filled by addCard and read by choose.
    engine::CCPoint2D maleCheckPosition;
    engine::CCPoint2D femaleCheckPosition;
    engine::CCSprite* checkMark = nullptr;
    engine::CCSize2D frameSize;
};
