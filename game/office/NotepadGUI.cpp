/*
 * Builds the strip in init by stacking three sprites from the lower left corner and stretching the
 * middle one to fill the height.
 */
#include "game/office/NotepadGUI.h"

#include "game/ui/DetSprite.h"

using namespace engine;

NotepadGUI* NotepadGUI::create(CCNode* content, int height)
{
    auto* notepad = new NotepadGUI(content, height);
    return finishCreate(notepad, notepad->init());
}

bool NotepadGUI::init()
{
    CCNode::init();
    top = DetSprite::createFromFrameName("th_bar_top.png");
    middle = DetSprite::createFromFrameName("th_bar_middle.png");
    bottom = DetSprite::createFromFrameName("th_bar_down.png");
    for (DetSprite* piece : {top, middle, bottom})
        piece->setAnchorPoint(CCPoint2D(0.0f, 0.0f));
    // The end pieces at 3 cover the content at 2, which lies over the middle at 1.
    addChild(top, 3);
    addChild(middle, 1);
    addChild(bottom, 3);

    const float middleHeight = middle->getContentSize().height;
    if (middleHeight > 0.0f)
        middle->setScaleY((static_cast<float>(height) - top->getContentSize().height) / middleHeight);
    middle->setPosition(CCPoint2D(0.0f, bottom->getContentSize().height / 2));
    // The scaled middle is as tall as the strip less the top piece: with height 400, top 40 and
    // middle 20 the scale is 18 and the top starts at 360, ending at 400.
    top->setPosition(CCPoint2D(0.0f, middleHeight * middle->getScaleY()));
    bottom->setPosition(CCPoint2D(0.0f, 0.0f));

    if (content) {
        content->setAnchorPoint(CCPoint2D(0.0f, 1.0f));
        addChild(content, 2);
        content->setPosition(CCPoint2D(0.0f, bottom->getContentSize().height - 12.0f));
    }
    setContentSize(CCSize2D(top->getContentSize().width, static_cast<float>(height)));
    return true;
}
