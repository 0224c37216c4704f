/*
 * Builds the notice for completed challenges and plays its slide in and out. The factory wraps a
 * finished description line in a stretched bubble and parks it above the screen; show then moves
 * it down, holds it and moves it back. The sequence ends in finish, which detaches the window and
 * reports to the owner. Initialisation must come before show, since the slide distance is the
 * content size it sets.
 */
#include "game/rules/ChallengeCompletedWindow.h"

#include <algorithm>

#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/render/CCSprite.h"
#include "game/rules/ChallengeDescriptionNode.h"
#include "game/rules/Task.h"
#include "game/ui/DetSprite.h"
#include "game/ui/OfficeScene.h"

using namespace engine;

NotificationWindow* NotificationWindow::create(OfficeScene* owner, int kind, const std::vector<Task*>& payload)
{
    // Other kinds and an empty payload give null, so callers must test the result.
    if (kind != kChallengeCompleted || payload.empty())
        return nullptr;
    return ChallengeCompletedWindow::create(owner, payload);
}

void NotificationWindow::show()
{
    const float height = getContentSize().height;
    // Both moves are relative: a window 80 high drops by 80 to lie just inside the top edge, then
    // rises by 80 to where it began. The closing nullptr ends the argument list.
    startAction(CCSequence::create(CCMoveBy::create(kSlideSeconds, CCPoint2D(0, -height)),
                                   CCDelayTime::create(kShownSeconds),
                                   CCMoveBy::create(kSlideSeconds, CCPoint2D(0, height)),
                                   CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&NotificationWindow::finish)),
                                   nullptr));
}

void NotificationWindow::finish()
{
    // The owner removes the window; kept alive until this callback is over.
    retain();
    if (getParent())
        removeFromParent(true);
    if (owner_)
        owner_->onChallengeWindowDone(dynamic_cast<ChallengeCompletedWindow*>(this));
    // Balances the retain above only later, because the sequence that called this method is still
    // running.
    autorelease();
}

ChallengeCompletedWindow* ChallengeCompletedWindow::create(OfficeScene* screen, const std::vector<Task*>& tasks)
{
    auto* window = new ChallengeCompletedWindow(screen);
    return finishCreate(window, window->initWith(tasks));
}

bool ChallengeCompletedWindow::initWith(const std::vector<Task*>& tasks)
{
    if (tasks.empty() || !tasks.front() || !CCNode::init())
        return false;
    // The whole list is kept for getTasks, but only its first task gets a line.
    tasks_ = tasks;
    line_ = ChallengeDescriptionNode::create(tasks.front(), true, true, 0.0f);
    if (!line_)
        return false;
    const CCSize2D lineSize = line_->getContentSize();
    buildBubble(lineSize.width, lineSize.height);
    const CCSize2D size = getContentSize();
    line_->setPosition(CCPoint2D(size.width / 2, size.height - lineSize.height / 2 - (size.height - lineSize.height) / 2));
    addChild(line_);
    // Centred, its lower edge on the screen's top edge.
    const CCSize2D win = CCDirector::instance()->getWinSize();
    setAnchorPoint(CCPoint2D(0.5f, 0.0f));
    setPosition(CCPoint2D(win.width / 2, win.height));
    return true;
}

void ChallengeCompletedWindow::buildBubble(float lineWidth, float lineHeight)
{
    DetSprite* pieces[6];
    const char* const names[6] = {"game_flow_bubble_07.png", "game_flow_bubble_08.png", "game_flow_bubble_09.png",
                                  "game_flow_bubble_04.png", "game_flow_bubble_05.png", "game_flow_bubble_06.png"};
    for (int i = 0; i < 6; ++i) {
        pieces[i] = DetSprite::createFromFrameName(names[i]);
        if (!pieces[i]) {
            // If a frame is missing, the pieces added so far are removed and the window takes the
            // line's size, so the notice still slides, without a bubble.
            setContentSize(CCSize2D(lineWidth, lineHeight));
            for (int j = 0; j < i; ++j)
                pieces[j]->removeFromParent(true);
            return;
        }
        pieces[i]->setAnchorPoint(CCPoint2D(0, 0));
        addChild(pieces[i], -10);
    }
    // The first corner sets the measures for all pieces. A 200 x 30 line with a 20 x 20 corner
    // gives a width of 240, a height of 30 + 18 = 48, a body of 28 and a middle of 200.
    const CCSize2D corner = pieces[0]->getContentSize();
    const float width = lineWidth + 2 * corner.width;
    const float height = lineHeight + 0.9f * corner.height;
    setContentSize(CCSize2D(width, height));
    // The body row fills the height below the top row; the top row lies along the bubble's top edge.
    const float body = std::max(0.0f, height - corner.height);
    const float middle = std::max(0.0f, width - 2 * corner.width);
    // A negative size leaves that axis unscaled; the test of the piece's own size avoids a
    // division by zero.
    auto stretch = [](CCSprite* piece, float w, float h) {
        const CCSize2D own = piece->getContentSize();
        if (own.width > 0 && w >= 0)
            piece->setScaleX(w / own.width);
        if (own.height > 0 && h >= 0)
            piece->setScaleY(h / own.height);
    };
    pieces[0]->setPosition(CCPoint2D(0, body));
    pieces[1]->setPosition(CCPoint2D(corner.width, body));
    stretch(pieces[1], middle, -1);
    pieces[2]->setPosition(CCPoint2D(width - corner.width, body));
    pieces[3]->setPosition(CCPoint2D(0, 0));
    stretch(pieces[3], -1, body);
    pieces[4]->setPosition(CCPoint2D(corner.width, 0));
    stretch(pieces[4], middle, body);
    pieces[5]->setPosition(CCPoint2D(width - corner.width, 0));
    stretch(pieces[5], -1, body);
}
