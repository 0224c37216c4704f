/*
 * Builds a tag that steps through a list of categories and stops at both ends. In init the order
 * matters: the list gives the start category, the widest name gives the tag its size, and the
 * arrows and dots are placed from that size. Touches are handled in three parts: pressArrow
 * changes only the look, hitArrow makes the move through moveCategory, and releaseArrows puts the
 * look back. currentIndex and currentCategory change together in moveCategory, which then brings
 * the label, dots, arrows and plate into line.
 */
#include "game/caseflow/CaseTypeChanger.h"

#include <algorithm>

#include "engine/core/CCTouch.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/office/CaseCategoryDescNode.h"

using namespace engine;

namespace {
constexpr const char* kArrowNormal = "case_tag_02_1.png";
constexpr const char* kArrowPressed = "case_tag_02_2.png";
constexpr const char* kArrowEnd = "case_tag_02_3.png";
constexpr int kSoundMove = 54;
constexpr float kMinTagScale = 30.0f;

// Only a choice of the secret chapter may be replaced: any other category beats it.
void offer(int category, int& choice)
{
    // 0 means nothing chosen yet. Offered 1, 3 and 5 in turn, the choice goes 0, 1, 3 and then
    // stays at 3.
    if (choice == 0 || choice == CaseTypeChanger::kSecretCategory) choice = category;
}
} // namespace

CaseTypeChanger* CaseTypeChanger::create()
{
    auto* changer = new CaseTypeChanger();
    if (!changer->init()) {
        delete changer;
        return nullptr;
    }
    changer->autorelease();
    return changer;
}

const char* CaseTypeChanger::nameKeyOf(int category)
{
    if (category == kComingSoonCategory) return "H_COMING_SOON";
    const CaseTypeDefinition* type = findCaseType(category);
    return type ? type->nameKey.c_str() : "";
}

int CaseTypeChanger::chooseStartCategory(const std::vector<int>& listed)
{
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    int current = profile ? profile->getInt(ProfileValueLastCaseCategoryID) : 0;
    // A stored 0, like a missing profile, counts as no category remembered.
    if (current == 0) current = kDefaultCategory;
    int choice = 0;
    for (int category : listed)
        if (profile && profile->isCaseCategoryRecentlyUnlocked(category)) offer(category, choice);
    if (choice != 0) return choice;
    // This pass runs from the back, so the last listed category with state 0 wins: with 1, 3 and 5
    // all in state 0 the result is 5, while the pass above would pick 3 from the same list.
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
        // Starting at -1 keeps a category from matching if the call leaves the state unset.
        int state = -1;
        getUnlockedCasesOfType(*it, &state);
        if (state == 0) offer(*it, choice);
    }
    // The fallback may be a category that is not in the list; init corrects that for itself.
    return choice != 0 ? choice : current;
}

bool CaseTypeChanger::init()
{
    if (!CCNode::init()) return false;
    for (const CaseTypeDefinition* type : listCaseTypesWithCases())
        if (type) categories.push_back(type->id);
    currentCategory = chooseStartCategory(categories);
    count = static_cast<int>(categories.size());
    auto found = std::find(categories.begin(), categories.end(), currentCategory);
    currentIndex = found == categories.end() ? 0 : static_cast<int>(found - categories.begin());
    // A last category that is not listed would leave the label and the dots on different entries.
    if (found == categories.end() && !categories.empty()) currentCategory = categories.front();

    label = DetLocalizedLabelTTF::createCentered(nameKeyOf(currentCategory), getTypewriterFontName(), 24.0f);
    if (!label) return false;
    label->setColor(CCColorRGB8(0, 0, 0));
    addChild(label, 1);
    // The label is set to every listed name in turn just to measure it, so one tag width fits them
    // all and moveCategory need not resize it. The current name has to be put back afterwards.
    float widest = 0.0f;
    for (int category : categories) {
        label->setKey(nameKeyOf(category));
        widest = std::max(widest, label->getContentSize().width);
    }
    label->setKey(nameKeyOf(currentCategory));

    tagMiddle = CCSprite::createFromFrameName("case_tag_03.png");
    leftEnd = CCSprite::createFromFrameName("case_tag_01.png");
    rightEnd = CCSprite::createFromFrameName("case_tag_01.png");
    leftArrow = CCSprite::createFromFrameName(kArrowNormal);
    rightArrow = CCSprite::createFromFrameName(kArrowNormal);
    if (!tagMiddle || !leftEnd || !rightEnd || !leftArrow || !rightArrow) return false;
    addChild(tagMiddle, -1);
    leftEnd->setFlipX(true);
    addChild(leftEnd, -2);
    addChild(rightEnd, -2);
    leftArrow->setFlipX(true);
    addChild(leftArrow, -1);
    addChild(rightArrow, -1);
    fitTag(widest);
    // With a single category both tests hold and both arrows show the end frame; the same happens
    // with an empty list, where count - 1 is -1.
    if (currentIndex == 0) setArrowLook(true, kArrowEnd);
    if (currentIndex >= count - 1) setArrowLook(false, kArrowEnd);

    float middleHeight = tagMiddle->getContentSize().height;
    description = CaseCategoryDescNode::create(currentCategory);
    if (description) {
        description->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
        description->setPosition(tagMiddle->getPosition() + CCPoint2D(0.0f, -middleHeight / 2.0f - 50.0f));
        addChild(description, 5);
    }
    // The dots sit on the plate's lower edge, or where the plate's centre would have been if there
    // is none.
    float dotY = description ? description->getPositionY() - description->getContentSize().height / 2.0f
                             : -middleHeight / 2.0f - 50.0f;
    for (int i = 0; i < count; ++i) {
        CCSprite* dot = CCSprite::createFromFrameName("case_kropka.png");
        if (!dot) continue;
        // Centred on x = 0: the offset is a real half, also for an even count.
        float x = getContentSize().width / 20.0f * (static_cast<float>(i) + (1.0f - static_cast<float>(count)) / 2.0f);
        // With a width of 200 the step is 10: three dots stand at -10, 0 and 10, four at -15, -5,
        // 5 and 15.
        dot->setPosition(CCPoint2D(x, dotY));
        addChild(dot);
        dots.push_back(dot);
    }
    refreshDots();
    return true;
}

void CaseTypeChanger::fitTag(float labelWidth)
{
    float middleWidth = tagMiddle->getContentSize().width;
    // Leaves room for the label plus five unscaled middle widths. With a middle 4 wide, a label of
    // 200 gives (200 + 20) / 4 = 55 and a tag 220 wide; a label of 60 gives 20, which is raised to
    // 30.
    tagScale = middleWidth > 0.0f ? std::max((labelWidth + 5.0f * middleWidth) / middleWidth, kMinTagScale)
                                  : kMinTagScale;
    tagMiddle->setScaleX(tagScale);
    setContentSize(CCSize2D(middleWidth * tagScale, tagMiddle->getContentSize().height));
    float half = getContentSize().width / 2.0f;
    float endHalf = rightEnd->getContentSize().width / 2.0f;
    // Each end piece is centred half its own width outside the tag, so its inner edge meets the
    // tag's edge.
    rightEnd->setPosition(CCPoint2D(half + endHalf, 0.0f));
    leftEnd->setPosition(CCPoint2D(-half - endHalf, 0.0f));
    rightArrow->setPosition(rightEnd->getPosition());
    leftArrow->setPosition(leftEnd->getPosition());
}

void CaseTypeChanger::refreshDots()
{
    for (size_t i = 0; i < dots.size(); ++i)
        dots[i]->setOpacity(static_cast<int>(i) == currentIndex ? 255 : 100);
}

void CaseTypeChanger::setArrowLook(bool left, const char* frame)
{
    CCSprite* arrow = left ? leftArrow : rightArrow;
    if (CCSpriteFrame* f = CCSpriteFrameCache::instance()->getFrame(frame)) arrow->setDisplayFrame(f);
}

bool CaseTypeChanger::moveCategory(bool left)
{
    // The index is clamped, so a step past either end leaves it unchanged and returns false. For
    // an empty list a step to the right gives -1, which the count test rejects before it can be
    // used as an index.
    int next = left ? std::max(currentIndex - 1, 0) : std::min(currentIndex + 1, count - 1);
    if (count == 0 || next == currentIndex) return false;
    int old = currentIndex;
    currentIndex = next;
    currentCategory = categories[static_cast<size_t>(next)];
    label->setKey(nameKeyOf(currentCategory));
    refreshDots();
    // Only a move away from an end brings the opposite arrow back to normal, and only arriving at
    // an end changes the arrow in the direction of travel. With two categories a single move does
    // both.
    if (left) {
        if (old == count - 1) setArrowLook(false, kArrowNormal);
        if (next == 0) setArrowLook(true, kArrowEnd);
    } else {
        if (old == 0) setArrowLook(true, kArrowNormal);
        if (next == count - 1) setArrowLook(false, kArrowEnd);
    }
    if (description) {
        // The position is read before the removal, since the old plate may be gone after it.
        CCPoint2D at = description->getPosition();
        description->removeFromParent(true);
        description = CaseCategoryDescNode::create(currentCategory);
        if (description) {
            description->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
            description->setPosition(at);
            addChild(description, 5);
        }
    }
    AudioManager::getInstance()->playEffect(kSoundMove);
    return true;
}

bool CaseTypeChanger::touchOnArrow(bool left, CCTouch* touch)
{
    if (!touch) return false;
    CCSprite* end = left ? leftEnd : rightEnd;
    CCSize2D size = end->getContentSize();
    CCPoint2D at = end->getPosition();
    // The touch area is the whole end piece, not just the arrow drawn on it, built around its
    // centre in this node's own coordinates.
    CCRect2D area(at.x - size.width / 2.0f, at.y - size.height / 2.0f, size.width, size.height);
    return area.containsPoint(touchToLocal(touch));
}

// Returns true only if the category really changed, so a tap on an arrow at the end of the list
// gives false.
bool CaseTypeChanger::hitArrow(bool left, CCTouch* touch)
{
    if (!arrowsEnabled || !touchOnArrow(left, touch)) return false;
    return moveCategory(left);
}

void CaseTypeChanger::pressArrow(bool left, CCTouch* touch)
{
    if (!arrowsEnabled) return;
    // An arrow with nowhere to go keeps its end frame and shows no press.
    bool atEnd = left ? currentIndex == 0 : currentIndex >= count - 1;
    if (!atEnd && touchOnArrow(left, touch)) setArrowLook(left, kArrowPressed);
}

// Resets just the arrows that can still move, which leaves the end frames alone. It ignores
// arrowsEnabled, so an arrow pressed before the arrows were switched off still loses its pressed
// look.
void CaseTypeChanger::releaseArrows()
{
    if (currentIndex >= 1) setArrowLook(true, kArrowNormal);
    if (currentIndex < count - 1) setArrowLook(false, kArrowNormal);
}

// Does nothing until init has made both the label and the tag. The dots and the plate stay where
// they are, because fitTag moves only the end pieces and arrows.
void CaseTypeChanger::relocalize()
{
    // After a language change the tag fits the current name alone.
    if (label && tagMiddle) fitTag(label->getContentSize().width);
}
