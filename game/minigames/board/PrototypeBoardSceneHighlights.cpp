// Where the board's tutorial steps point on the street, the move counter and the tab bar: the rectangles in the
// scene's space and the windows and pointers of the steps that show them.
#include "game/minigames/board/PrototypeBoardScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/SmoothPath.h"
#include "game/frontend/TutorialArrow.h"
#include "game/frontend/TutorialPresentation.h"
#include "game/minigames/board/BoardCounters.h"
#include "game/minigames/board/StreetVisualNode.h"
#include "game/minigames/board/PrototypeBoard.h"
#include "game/ui/DetSprite.h"
#include "game/ui/TabbedGUI.h"
#include "game/ui/TopBar.h"

using namespace engine;

namespace {

constexpr int kCollectTaskType = 1;
constexpr int kDetectivePortrait = 2;

// A rectangle of the street's own space in the scene's, by its two corners.
CCRect2D streetToScene(CCNode* scene, CCNode* street, const CCRect2D& rect)
{
    if (!street || rect.size.width <= 0 || rect.size.height <= 0)
        return CCRect2D();
    const CCPoint2D a = scene->worldToLocal(street->localToWorld(rect.origin));
    const CCPoint2D b = scene->worldToLocal(
        street->localToWorld(CCPoint2D(rect.origin.x + rect.size.width, rect.origin.y + rect.size.height)));
    return CCRect2D(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// A world rectangle (origin and size) in the scene's space.
CCRect2D worldToScene(CCNode* scene, const CCRect2D& rect)
{
    if (rect.size.width <= 0 || rect.size.height <= 0)
        return CCRect2D();
    return CCRect2D(scene->worldToLocal(rect.origin), rect.size);
}

bool isEmpty(const CCRect2D& rect)
{
    return rect.size.width <= 0 || rect.size.height <= 0;
}

} // namespace

CCRect2D PrototypeBoardScene::getTasksCounterRect()
{
    return street ? streetToScene(this, street, street->getTasksCounterRect()) : CCRect2D();
}

CCRect2D PrototypeBoardScene::getStreetBalloonRect(int taskType)
{
    return street ? worldToScene(this, street->getEnemyBalloonRect(taskType)) : CCRect2D();
}

CCRect2D PrototypeBoardScene::getStreetEndMarkerRect()
{
    return street ? worldToScene(this, street->getEndMarkerRect()) : CCRect2D();
}

CCRect2D PrototypeBoardScene::getStreetTruckRect()
{
    return street ? streetToScene(this, street, street->getTruckRect()) : CCRect2D();
}

CCRect2D PrototypeBoardScene::getStreetDetectiveAreaRect()
{
    // The street is the scene's child: its area is in the scene's space already.
    return street ? street->getDetectiveArea() : CCRect2D();
}

CCRect2D PrototypeBoardScene::getMoveCounterRect()
{
    return moveCounter ? moveCounter->getBoundingBox() : CCRect2D();
}

CCRect2D PrototypeBoardScene::getTabBarTopRect()
{
    TabbedGUI* gui = getTabBar();
    return gui ? gui->getTopPartRect() : CCRect2D();
}

bool PrototypeBoardScene::placeStreetHighlight(int stepId, TutorialPieces& pieces)
{
    CCRect2D rect;
    switch (stepId) {
    case 103:
        // The counter's own box: on tablet-sized windows the street already hangs it higher, so the window is
        // not raised again (that would leave it above the screen's edge).
        pieces.windowAndArrow(getTasksCounterRect(), 1);
        return true;
    case 104:
        // The passer-by collecting for the first board's tasks (all of them collect, type 1); its balloon hangs
        // from its position: centred across it and one height lower, with a margin of 3.
        rect = getStreetBalloonRect(kCollectTaskType);
        if (!isEmpty(rect)) {
            rect.origin.x -= rect.size.width / 2 + 3;
            rect.origin.y -= rect.size.height + 3;
            rect.size.width += 6;
            rect.size.height += 6;
        }
        pieces.windowAndArrow(rect, 2);
        return true;
    case 106:
        rect = getStreetEndMarkerRect();
        if (!isEmpty(rect))
            rect.origin.x -= rect.size.width / 2;
        pieces.windowAndArrow(rect, 1);
        return true;
    case 123:
        // An arrow alone at the strip of the street where the detective walks, raised by half its height.
        rect = getStreetDetectiveAreaRect();
        rect.origin.y += rect.size.height / 2;
        pieces.pointer = TutorialArrow::createArrow(1, rect);
        return true;
    case 135:
        pieces.windowAndArrow(getMoveCounterRect(), 3);
        return true;
    case 137:
        pieces.windowAndArrow(getStreetTruckRect(), 1);
        return true;
    default:
        return false;
    }
}

void PrototypeBoardScene::showCandyTruckDialogue()
{
    showContactLine(kDetectivePortrait, "DLG_CANDYTRUCK");
}

void PrototypeBoardScene::showBonusText(const CCPoint2D& target)
{
    CCSprite* sign = board ? DetSprite::createFromFrameName("bonus_text.png") : nullptr;
    if (!sign)
        return;
    const CCSize2D boardSize = board->getContentSize();
    const CCPoint2D start(board->getPositionX() - boardSize.width / 2, board->getPositionY() + boardSize.height * 0.6f);
    // The bend lies off the straight line, on its left when the target is to the left, else on its right.
    const float dx = target.x - start.x, dy = target.y - start.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    CCPoint2D normal(0, 0);
    if (length > 0)
        normal = CCPoint2D(-dy / length, dx / length);
    float k = length * 0.1f + 100.0f;
    if (target.x > start.x)
        k = -k;
    const CCPoint2D points[3] = {start, CCPoint2D(start.x + dx / 2 + normal.x * k, start.y + dy / 2 + normal.y * k),
                                 target};
    std::vector<CCPoint2D> first, second;
    computeSmoothPathControlPoints(points, 3, first, second);
    if (first.size() < 2 || second.size() < 2)
        return;
    CCBezierControlPoints legA, legB;
    legA.endPosition = points[1];
    legA.controlPoint1 = first[0];
    legA.controlPoint2 = second[0];
    legB.endPosition = points[2];
    legB.controlPoint1 = first[1];
    legB.controlPoint2 = second[1];
    sign->setPosition(start);
    sign->setScale(0.8f);
    TopBar* bar = getTopBar();
    addChild(sign, (bar ? bar->getZOrder() : kTopBarZ) - 2);
    sign->startAction(CCSequence::create(
        CCScaleTo::create(0.06f, 1.14f), CCScaleTo::create(0.16f, 1.0f), CCDelayTime::create(0.8f),
        CCEaseSineIn::create(CCBezierTo::create(0.21f, legA)), CCEaseSineOut::create(CCBezierTo::create(0.21f, legB)),
        CCToggleVisibility::create(), CCRemoveSelf::create(true), nullptr));
    sign->startAction(CCSequence::createFromPair(CCDelayTime::create(1.02f), CCScaleTo::create(0.42f, 0.04f)));
}
