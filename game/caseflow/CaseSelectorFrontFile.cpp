/*
 * Builds a folder front from two sprites, a top at the node's origin and a stretched middle below
 * it; a missing frame makes init fail, and create then deletes the node and returns null.
 */
#include "game/caseflow/CaseSelectorFrontFile.h"

#include "engine/render/CCSprite.h"

using namespace engine;

namespace {
constexpr float kMiddleStretch = 40.0f;
}

CaseSelectorFrontFile* CaseSelectorFrontFile::create()
{
    auto* file = new CaseSelectorFrontFile();
    if (!file->init()) {
        delete file;
        return nullptr;
    }
    file->autorelease();
    return file;
}

bool CaseSelectorFrontFile::init()
{
    if (!CCNode::init()) return false;
    CCSprite* top = CCSprite::createFromFrameName("case_file_03_top.png");
    CCSprite* middle = CCSprite::createFromFrameName("case_file_03_middle.png");
    if (!top || !middle) return false;
    addChild(top);
    addChild(middle);
    setContentSize(top->getContentSize());
    middle->setScaleY(kMiddleStretch);
    // With a top 100 high and a middle 2 high, the centre lands at -50 - 40 = -90, so the 80 high
    // strip starts at the top's lower edge.
    middle->setPosition(CCPoint2D(0.0f, -top->getContentSize().height / 2.0f -
                                            kMiddleStretch / 2.0f * middle->getContentSize().height));
    return true;
}
