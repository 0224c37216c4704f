/*
 * Dresses the shared case file for the drawer. The base class's build lays out the form;
 * initWithCase then hangs the play or replay sheet, price, close button and stamps around it,
 * measured from the top sprite's size. An opened file gets the buttons and the intro text, while a
 * listed card gets at most the failure marks. Closing is passed up through the card to the
 * selector screen, and a blank content skips all of this.
 */
#include "game/caseflow/DrawerCaseFileContent.h"

#include <string>

#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/core/CCTouch.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "game/caseflow/CaseReplayPrice.h"
#include "game/caseflow/CasesSelectorScreen.h"
#include "game/foundation/Case.h"
#include "game/foundation/CaseTexts.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"

using namespace engine;

namespace {
CCSprite* sprite(const char* frame) { return CCSprite::createFromFrameName(frame); }
} // namespace

DrawerCaseFileContent* DrawerCaseFileContent::createBlank()
{
    auto* content = new DrawerCaseFileContent();
    content->init();
    content->autorelease();
    return content;
}

DrawerCaseFileContent* DrawerCaseFileContent::create(Case* c, bool opened)
{
    auto* content = new DrawerCaseFileContent();
    // A failed init is deleted directly, since the object has not yet been handed to the
    // autorelease pool.
    if (!content->initWithCase(c, opened)) {
        delete content;
        return nullptr;
    }
    content->autorelease();
    return content;
}

bool DrawerCaseFileContent::initWithCase(Case* c, bool opened)
{
    if (!CCNode::init() || !c) return false;
    build(c, opened);
    blank = false;
    // Every extra below is placed by the top sprite's size, so without it the file stands as built
    // and still counts as created.
    if (!top) return true;
    float tw = top->getContentSize().width, th = top->getContentSize().height;

    if (opened) {
        paperSheet = sprite("case_paper_sheet.png");
        playButton = sprite(c->finished ? "case_replay.png" : "case_play.png");
        if (paperSheet && playButton) {
            // Sheet and button share this centre and z 4; the button is added second, so it draws
            // over the sheet. Only the sheet is tilted.
            CCPoint2D at(tw / 2.57f, -1.13f * th);
            paperSheet->setRotation(10.0f);
            paperSheet->setPosition(at);
            addChild(paperSheet, 4);
            playButton->setPosition(at);
            addChild(playButton, 4);
        }
        if (c->finished && paperSheet) {
            priceNode = CCNode::create();
            priceNode->setPosition(paperSheet->getPosition() + CCPoint2D(0.0f, -th / 2.0f));
            priceNode->setRotation(10.0f);
            addChild(priceNode, 4);
            CCSize2D sheet = paperSheet->getContentSize();
            priceNode->addChild(sprite("case_paper_sheet.png"));
            CCSprite* icon = sprite("dolar_icon.png");
            icon->setScale(0.7f);
            icon->setPosition(CCPoint2D(-sheet.width / 4.0f, -sheet.height / 4.0f));
            priceNode->addChild(icon);
            priceLabel = CCLabelTTF::create(std::to_string(replayPriceOf(c)).c_str(), getRegularFontName(), 22.0f);
            if (priceLabel) {
                priceLabel->setColor(CCColorRGB8(0, 0, 0));
                // Anchored at the left middle, so a longer price grows to the right, away from the
                // icon.
                priceLabel->setAnchorPoint(CCPoint2D(0.0f, 0.5f));
                float iconWidth = icon->getContentSize().width * 0.7f;
                // The label starts 0.35 of the drawn icon width plus a tenth of the sheet right of
                // the icon's centre. An icon drawn 40 wide on a sheet 200 wide gives 14 + 20 = 34
                // points.
                priceLabel->setPosition(icon->getPosition() +
                                        CCPoint2D(iconWidth * 0.35f + sheet.width / 10.0f, 0.0f));
                priceNode->addChild(priceLabel);
            }
            // A free replay shows no price.
            priceNode->setVisible(c->replayPrice != 0 && isReplayCharged(c));
        }
        PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
        // Without a profile the male text is read.
        bool female = profile && profile->getInt(ProfileValueSexID) == 2;
        std::string intro = readCaseFileText(c->textFile, "FileCaseIntro", female);
        // An empty intro leaves the teaser with the text build gave it.
        if (teaser && !intro.empty()) teaser->setString(intro.c_str());

        if (c->solved && dottedLine) {
            solvedStamp = sprite("case_stamp_solved.png");
            solvedStamp->setRotation(-10.0f);
            solvedStamp->setPosition(dottedLine->getPosition() + CCPoint2D(tw / -30.0f, th / 2.1f));
            addChild(solvedStamp, kStampZ);
        }
        CCMenuItemSprite* close = CCMenuItemSprite::create(
            sprite("x_button_01.png"), sprite("x_button_02.png"), sprite("x_button_01.png"), this,
            static_cast<CCMenuCallback>(&DrawerCaseFileContent::onCloseButton));
        closeMenu = CCMenu::create();
        if (closeMenu && close) {
            closeMenu->addChild(close);
            closeMenu->setPosition(CCPoint2D(tw / 2.2f, 0.0f));
            addChild(closeMenu, kStampZ + 1);
        }
    }

    // A case played to its end without being solved is marked on the card as well as in the opened
    // file, so this stands outside the opened block. The fail mark is for the card alone; the
    // stamp goes on both when the third note exists.
    if (c->finished && !c->solved) {
        if (!opened && (failMark = sprite("case_fail.png"))) {
            failMark->setPosition(CCPoint2D(tw / 3.3f, -failMark->getContentSize().height / 40.8f));
            addChild(failMark, 3);
        }
        if (note3 && (failedStamp = sprite("cas_stamp_failed.png"))) {
            failedStamp->setRotation(-15.0f);
            failedStamp->setPosition(note3->getPosition() + CCPoint2D(0.0f, 0.8f * th));
            addChild(failedStamp, kStampZ);
        }
    }
    return true;
}

bool DrawerCaseFileContent::isTouchOnPlayButton(CCTouch* touch)
{
    // The whole paper sheet is the touch area, not just the button drawn on it. Its box is in this
    // node's coordinates, hence the converted touch. A listed card has no sheet and always answers
    // false.
    if (!paperSheet || !touch) return false;
    return paperSheet->getBoundingBox().containsPoint(touchToLocal(touch));
}

CCRect2D DrawerCaseFileContent::getPlayButtonPosition()
{
    // A listed card or blank gives an empty rectangle. Otherwise two opposite corners are
    // converted to world space, so the scale of the parents is included; this fits as long as no
    // parent is rotated.
    if (!playButton) return CCRect2D();
    CCRect2D box = playButton->getBoundingBox();
    CCPoint2D low = localToWorld(CCPoint2D(box.getMinX(), box.getMinY()));
    CCPoint2D high = localToWorld(CCPoint2D(box.getMaxX(), box.getMaxY()));
    return CCRect2D(low.x, low.y, high.x - low.x, high.y - low.y);
}

void DrawerCaseFileContent::hideCloseButton()
{
    if (!closeMenu) return;
    // The menu stays in the tree, disabled so that it takes no taps and hidden so that it is not
    // drawn.
    closeMenu->setEnabled(false);
    closeMenu->setVisible(false);
}

void DrawerCaseFileContent::onCloseButton(CCObject*)
{
    // The card (the parent) sits on the selector; anything else has no file to close.
    CCNode* card = getParent();
    if (auto* screen = dynamic_cast<CasesSelectorScreen*>(card ? card->getParent() : nullptr)) screen->closeCaseFile();
}
