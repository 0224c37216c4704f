/*
 * Carries one content node at a time and turns the drawer's scroll values into its scale and
 * height. setOffsetY and setDropFactor both write the same Y from restY, so the later call
 * replaces the earlier one.
 */
#include "game/caseflow/CaseFile.h"

#include "game/caseflow/DrawerCaseFileContent.h"

using namespace engine;

CaseFile* CaseFile::create()
{
    auto* card = new CaseFile();
    card->init();
    card->autorelease();
    return card;
}

void CaseFile::setContent(DrawerCaseFileContent* c)
{
    if (content) content->removeFromParent(true);
    content = c;
    if (!content) return;
    addChild(content);
    setContentSize(content->getContentSize());
    restY = 0.0f;
    content->setPosition(CCPoint2D(0.0f, 0.0f));
}

void CaseFile::setScrollFactor(float factor)
{
    // Factor 0 gives a scale of 0.82 and factor 1 gives 0.90.
    if (content) content->setScale(kBaseScale + kScalePerView * factor);
}

void CaseFile::setOffsetY(float dy)
{
    if (content) content->setPositionY(restY + dy);
}

void CaseFile::setDropFactor(float factor)
{
    // Factor 0.5 puts the content 70 below its rest height.
    if (content) content->setPositionY(restY - kDropDepth * factor);
}

CCRect2D CaseFile::getPlayButtonPosition() { return content ? content->getPlayButtonPosition() : CCRect2D(); }

void CaseFile::hideCloseButton()
{
    if (content) content->hideCloseButton();
}
