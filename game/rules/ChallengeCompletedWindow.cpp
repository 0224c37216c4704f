#include "game/rules/ChallengeCompletedWindow.h"

#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCDirector.h"
#include "game/rules/Task.h"
#include "game/ui/OfficeScene.h"
#include "game/ui/PopupBackgroundNode.h"

using namespace engine;

ChallengeCompletedWindow* ChallengeCompletedWindow::create(OfficeScene* screen, const std::vector<Task*>& tasks)
{
    auto* window = new ChallengeCompletedWindow();
    return finishCreate(window, window->initWith(screen, tasks));
}

bool ChallengeCompletedWindow::initWith(OfficeScene* screen, const std::vector<Task*>& tasks)
{
    if (!CCNode::init())
        return false;
    screen_ = screen;
    tasks_ = tasks;
    const char* key = (!tasks.empty() && tasks.front()) ? tasks.front()->textKey.c_str() : "";
    if (PopupBackgroundNode* strip = PopupBackgroundNode::create(key, 480.0f, 112.0f)) {
        const CCSize2D win = CCDirector::instance()->getWinSize();
        setContentSize(strip->getContentSize());
        setAnchorPoint(CCPoint2D(0.5f, 0.5f));
        setPosition(CCPoint2D(win.width / 2, win.height / 2));
        addChild(strip);
    }
    return true;
}

void ChallengeCompletedWindow::start()
{
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(kShownSeconds),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&ChallengeCompletedWindow::finish))));
}

void ChallengeCompletedWindow::finish()
{
    if (screen_)
        screen_->onChallengeWindowDone(this);
}
