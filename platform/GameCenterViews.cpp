/*
 * Builds text pages on the running scene and ends them on a touch. The public openers turn service
 * data into lines and hand them to show, which closes a page that is already up, lays out the new
 * one and adds it under the fixed tag by which current finds it. The opener then stores a sign-in
 * view or a finished callback on the page, and touchBegan consumes whichever is set. Pages are
 * reference counted, and the scene keeps them alive while they are shown.
 */
#include "platform/GameCenterViews.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "engine/core/CCTouch.h"
#include "engine/render/CCLabelTTF.h"
#include "host/gamecenter/GameCenterService.h"

#include <cstdio>

using namespace engine;
using host::gamecenter::GameCenterService;

namespace {

// Rounds to a whole percent: 66.7 gives "67%", and 99.6 already reads "100%".
std::string percentText(double percent)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f%%", percent);
    return text;
}

} // namespace

GameCenterViews* GameCenterViews::current()
{
    CCScene* scene = CCDirector::instance()->getRunningScene();
    // The cast gives null when a node of another type carries the tag.
    return scene ? dynamic_cast<GameCenterViews*>(scene->findChildByTag(kTag)) : nullptr;
}

GameCenterViews* GameCenterViews::show(const std::string& title, std::vector<std::string> lines, const char* button)
{
    CCScene* scene = CCDirector::instance()->getRunningScene();
    if (!scene)
        return nullptr;
    // One page at a time. A replaced sign-in page cancels its view so that the request is
    // answered; a replaced list page closes without running its finished callback.
    if (GameCenterViews* shown = current()) {
        if (shown->signIn_)
            shown->signIn_->cancel();
        shown->close();
    }
    auto* page = new GameCenterViews();
    // Deleted by hand here, because the page joins the autorelease pool only after a successful
    // init.
    if (!page->initWithColor(CCColorRGBA8{20, 30, 40, 230})) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    page->lines_ = std::move(lines);
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // With a height of 640 the caption sits at 512, the first line at 452 and the second at 420.
    float y = win.height * 0.8f;
    if (CCLabelTTF* caption = CCLabelTTF::create(title.c_str(), "Helvetica", 36)) {
        caption->setPosition(CCPoint2D(win.width / 2, y));
        page->addChild(caption);
    }
    y -= 60;
    for (const std::string& line : page->lines_) {
        if (CCLabelTTF* label = CCLabelTTF::create(line.c_str(), "Helvetica", 24)) {
            label->setPosition(CCPoint2D(win.width / 2, y));
            page->addChild(label);
        }
        y -= 32;
    }
    if (button) {
        if (CCLabelTTF* label = CCLabelTTF::create(button, "Helvetica", 32)) {
            label->setPosition(CCPoint2D(win.width / 2, win.height * 0.2f));
            page->addChild(label);
            // The label's position is taken as its centre, with 20 added on each side. For a 960
            // by 640 window and a 100 by 40 label, the rectangle starts at 410, 88 and measures
            // 140 by 80.
            const CCSize2D size = label->getContentSize();
            // A generous target around the text.
            page->buttonRect_ = CCRect2D(win.width / 2 - size.width / 2 - 20, win.height * 0.2f - size.height / 2 - 20,
                                         size.width + 40, size.height + 40);
        }
    }
    page->setTouchMode(kCCTouchesOneByOne);
    page->setTouchPriority(-100001);
    page->setTouchEnabled(true);
    scene->addChild(page, kZOrder, kTag);
    return page;
}

bool GameCenterViews::presentSignIn(host::gamecenter::SignInView* view)
{
    if (!view)
        return false;
    GameCenterViews* page = show("Game Center", {view->playerName()}, "Sign In");
    if (!page)
        return false;
    // This makes it a sign-in page: touchBegan tests signIn_ first and answers the view with
    // signIn or cancel.
    page->signIn_ = view;
    return true;
}

bool GameCenterViews::showLeaderboards(std::function<void()> finished)
{
    std::vector<std::string> lines;
    for (const auto& score : GameCenterService::shared().scores())
        lines.push_back(score.first + "  " + std::to_string(score.second));
    if (lines.empty())
        lines.push_back("No scores");
    GameCenterViews* page = show("Leaderboards", std::move(lines), nullptr);
    // Without a page the callback is dropped unrun, and the false result is the caller's sign of
    // it.
    if (page)
        page->finished_ = std::move(finished);
    return page != nullptr;
}

bool GameCenterViews::showAchievements(std::function<void()> finished)
{
    std::vector<std::string> lines;
    for (const auto& achievement : GameCenterService::shared().achievements())
        lines.push_back(achievement.first + "  " + percentText(achievement.second));
    if (lines.empty())
        lines.push_back("No achievements");
    // No button is passed, so buttonRect_ stays empty and a tap anywhere closes the page.
    GameCenterViews* page = show("Achievements", std::move(lines), nullptr);
    if (page)
        page->finished_ = std::move(finished);
    return page != nullptr;
}

bool GameCenterViews::touchBegan(CCTouch* touch, CCEvent*)
{
    // Closing removes the page from the scene; it stays alive until this touch is handled.
    retain();
    autorelease();
    if (signIn_) {
        // The page goes first; the view lives in the service until its answer has run.
        host::gamecenter::SignInView* view = signIn_;
        const bool onButton = buttonRect_.containsPoint(touch->getLocation());
        // Cleared and closed before the view is answered: the answer may open another page, and
        // show would otherwise find this one and cancel the same view.
        signIn_ = nullptr;
        close();
        if (onButton)
            view->signIn();
        else
            view->cancel();
        return true;
    }
    // Moved out first so that it runs once, after the page has left the scene; the callback may
    // then open a new page.
    std::function<void()> finished = std::move(finished_);
    close();
    if (finished)
        finished();
    return true;
}

void GameCenterViews::close()
{
    // Touches go off first, as a pending autorelease can keep the page alive after its removal.
    setTouchEnabled(false);
    removeFromParent(true);
}
