// The case file in the case selector's drawer: listed on a card (sheet, details off, no buttons) or opened over
// the drawer with the play or replay button, the replay price and the close button. The blank form fills the
// drawer's first and last cells and draws nothing.
#pragma once
#include "engine/core/CCGeometry.h"
#include "game/caseflow/CaseFileContent.h"

namespace engine {
class CCMenu;
class CCTouch;
}

class DrawerCaseFileContent : public CaseFileContent {
public:
    static DrawerCaseFileContent* createBlank();
    static DrawerCaseFileContent* create(Case* c, bool opened);
    bool initWithCase(Case* c, bool opened);

    bool isTouchOnPlayButton(engine::CCTouch* touch);
    engine::CCRect2D getPlayButtonPosition();
    void hideCloseButton();
    void onCloseButton(engine::CCObject* sender);

    bool isBlank() const { return blank; }
    engine::CCSprite* getPlayButton() const { return playButton; }
    engine::CCSprite* getPaperSheet() const { return paperSheet; }
    engine::CCNode* getPriceNode() const { return priceNode; }
    engine::CCLabelTTF* getPriceLabel() const { return priceLabel; }
    engine::CCMenu* getCloseMenu() const { return closeMenu; }
    engine::CCSprite* getSolvedStamp() const { return solvedStamp; }
    engine::CCSprite* getFailedStamp() const { return failedStamp; }
    engine::CCSprite* getFailMark() const { return failMark; }

private:
    bool blank = true;
    engine::CCSprite* playButton = nullptr;
    engine::CCSprite* paperSheet = nullptr;
    engine::CCNode* priceNode = nullptr;
    engine::CCLabelTTF* priceLabel = nullptr;
    engine::CCMenu* closeMenu = nullptr;
    engine::CCSprite* solvedStamp = nullptr;
    engine::CCSprite* failedStamp = nullptr;
    engine::CCSprite* failMark = nullptr;
};
