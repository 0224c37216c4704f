// A card in the case selector's drawer: it carries one drawer case file and lets the drawer's table scale it by its
// distance to the view's middle and sink it as it rises into the top of the view.
#pragma once
#include "engine/core/CCNode.h"
#include "game/ui/ExtendedScrollView.h"

class DrawerCaseFileContent;

class CaseFile : public engine::CCNode, public ScrolledCard {
public:
    static constexpr float kBaseScale = 0.82f;
    static constexpr float kScalePerView = 0.08f;
    static constexpr float kDropDepth = 140.0f;

    static CaseFile* create();
    void setContent(DrawerCaseFileContent* content);
    DrawerCaseFileContent* getContent() const { return content; }

    void setScrollFactor(float factor) override;
    void setDropFactor(float factor) override;
    void setOffsetY(float dy);
    engine::CCRect2D getPlayButtonPosition();
    void hideCloseButton();

private:
    DrawerCaseFileContent* content = nullptr;
    float restY = 0.0f;
};
