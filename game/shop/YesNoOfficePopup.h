// A question with Yes and No notes on an office popup frame. Only the two buttons end it; each answer plays
// sound 63 once. Subclasses say what Yes does.
#pragma once
#include "game/ui/OfficePopup.h"

namespace engine {
class CCMenu;
}

class YesNoOfficePopup : public StandardOfficePopup {
public:
    void close() override {}
    void onClosed(engine::CCNode* node) override;
    void setTouchEnabled(bool on) override;
    bool touchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }

    virtual void accept() = 0;
    // Sound 63, the owner removes the popup. Once.
    void decline();
    engine::CCMenu* getMenu() const { return menu_; }

protected:
    explicit YesNoOfficePopup(OfficeScene* owner) : StandardOfficePopup(owner) {}
    // The layer's init, the frame titled by headerKey centred on the window, the text below its top and the two
    // notes, their captions in the given colours. False without a frame or a menu.
    bool buildQuestion(const char* headerKey, const char* textKey, const engine::CCColorRGB8& yesColour,
                       const engine::CCColorRGB8& noColour);
    // The first answer: sound 63 and true; false for every later one.
    bool answerOnce();

private:
    void onYes(engine::CCObject*) { accept(); }
    void onNo(engine::CCObject*) { decline(); }

    bool answered_ = false;
    engine::CCMenu* menu_ = nullptr;
};
