/*
 * Builds the plate that describes one case category, as a text or as a row of statistics.
 * initWithCategory reads the category and its cases and keeps the results in members; build turns
 * these into nodes. relocalize only calls build, so a new language redraws the plate without
 * counting again. The content is laid out before the plate, which is stretched to the content's
 * width.
 */
#include "game/office/CaseCategoryDescNode.h"

#include <cstdio>
#include <vector>

#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/Case.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/CaseTypeDefinition.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/StringDatabase.h"

using namespace engine;

namespace {
constexpr float kFontSize = 20.0f;
constexpr float kStarScale = 0.8f;

// Can return null: buildText then gives up, and buildStatistics skips the item.
CCLabelTTF* blackLabel(const std::string& text, const char* font)
{
    CCLabelTTF* label = CCLabelTTF::create(text.c_str(), font, kFontSize);
    if (label)
        label->setColor(CCColorRGB8(0, 0, 0));
    return label;
}

std::string fraction(int part, int whole)
{
    char text[32];
    std::snprintf(text, sizeof text, "%i/%i", part, whole);
    return text;
}
} // namespace

CaseCategoryDescNode* CaseCategoryDescNode::create(int categoryId)
{
    auto* node = new CaseCategoryDescNode();
    if (!node->initWithCategory(categoryId)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

// The counters are added to and not reset here, so this must run only once per node.
bool CaseCategoryDescNode::initWithCategory(int categoryId)
{
    if (!CCNode::init())
        return false;
    category = categoryId;
    if (categoryId == kComingSoonCategory) {
        known = true;
        textMode = true;
        textKey = "CASES_UPDATE_DESC";
    } else if (const CaseTypeDefinition* type = findCaseType(categoryId)) {
        known = true;
        int state = -1;
        const std::vector<Case*> unlocked = getUnlockedCasesOfType(categoryId, &state);
        PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
        const bool recent = profile && profile->isCaseCategoryRecentlyUnlocked(categoryId);
        // Without a profile, only the lack of unlocked cases selects the text.
        textMode = unlocked.empty() || recent;
        // The key is also filled when statistics are shown, though only the text mode draws it.
        const std::string own = type->nameKey + "_DESC";
        textKey = StringDatabase::getInstance()->hasText(own) ? own : "CASES_UPDATE_DESC";
        // Runs over getCasesOfType, not the unlocked list above. If a case can give 3 stars, cases
        // with 3, 1 and 0 stars make 4/9 stars and 1/3 mastered.
        for (Case* c : getCasesOfType(categoryId)) {
            ++total;
            stars += c->starCount;
            maxStars += Case::getMaxStars();
            solved += c->solved ? 1 : 0;
            mastered += c->starCount >= Case::getMaxStars() ? 1 : 0;
        }
    }
    build();
    return true;
}

void CaseCategoryDescNode::relocalize()
{
    build();
}

// Clearing the children drops the old container and plate, so the container pointer has to be
// renewed before anything uses it.
void CaseCategoryDescNode::build()
{
    removeAllChildren(true);
    container = CCNode::create();
    addChild(container, 0);
    if (!known) {
        setContentSize(CCSize2D(0, 0));
        return;
    }
    if (textMode)
        buildText();
    else
        buildStatistics();
    buildPlate();
}

void CaseCategoryDescNode::buildText()
{
    CCLabelTTF* label = blackLabel(StringDatabase::getInstance()->getText(textKey), getRegularFontName());
    if (!label)
        return;
    const CCSize2D size = label->getContentSize();
    // The label is centred on its position, so half its width puts its left edge at 0. Its middle
    // lies on y 0, which buildPlate moves to the plate's mid-height.
    label->setPosition(CCPoint2D(size.width / 2, 0));
    container->addChild(label);
    container->setContentSize(size);
}

void CaseCategoryDescNode::buildStatistics()
{
    StringDatabase* strings = StringDatabase::getInstance();
    // Left to right, each item after the previous one with its gap before it.
    struct Item {
        CCNode* node;
        float gap;
        float scale;
    };
    std::vector<Item> items;
    auto dots = [] { return static_cast<CCNode*>(CCSprite::createFromFrameName("case_description_bg_dots.png")); };
    items.push_back({CCSprite::createFromFrameName("case_star_02.png"), 0.0f, kStarScale});
    items.push_back({blackLabel(fraction(stars, maxStars), getBoldFontName()), 20.0f, 1.0f});
    items.push_back({dots(), 50.0f, 1.0f});
    items.push_back({blackLabel(strings->getText("H_CASES_SOLVED"), getRegularFontName()), 50.0f, 1.0f});
    items.push_back({blackLabel(fraction(solved, total), getBoldFontName()), 20.0f, 1.0f});
    items.push_back({dots(), 50.0f, 1.0f});
    items.push_back({blackLabel(strings->getText("H_CASES_MASTERED"), getRegularFontName()), 50.0f, 1.0f});
    items.push_back({blackLabel(fraction(mastered, total), getBoldFontName()), 20.0f, 1.0f});
    float x = 0.0f;
    float dotsHeight = 0.0f;
    // x is the right edge of what has been placed. A star 40 wide at scale 0.8 takes 32 and is
    // centred at 16; the next label starts at 52. A missing node still leaves its gap.
    for (const Item& item : items) {
        x += item.gap;
        if (!item.node)
            continue;
        const float width = item.node->getContentSize().width * item.scale;
        item.node->setScale(item.scale);
        item.node->setPosition(CCPoint2D(x + width / 2, 0));
        container->addChild(item.node);
        x += width;
        // The dots give the container its height, which buildPlate uses only when a plate piece is
        // missing.
        if (item.node == items[2].node)
            dotsHeight = item.node->getContentSize().height;
    }
    container->setContentSize(CCSize2D(x + 20.0f, dotsHeight));
}

// Adds a margin of 60 on either side and lets only the middle piece stretch. Content 480 wide
// makes a plate of 600; with end pieces of 50 and a middle of 10, the stretch is 50.
void CaseCategoryDescNode::buildPlate()
{
    CCSprite* left = CCSprite::createFromFrameName("case_description_bg_L.png");
    CCSprite* middle = CCSprite::createFromFrameName("case_description_bg_M.png");
    CCSprite* right = CCSprite::createFromFrameName("case_description_bg_R.png");
    const float width = container->getContentSize().width + 120.0f;
    // Without all three pieces no plate is drawn, but the content keeps its margin and the node
    // still gets a size.
    if (!left || !middle || !right) {
        container->setPosition(CCPoint2D(60.0f, 0));
        setContentSize(CCSize2D(width, container->getContentSize().height));
        return;
    }
    const CCSize2D l = left->getContentSize();
    const float lw = l.width, mw = middle->getContentSize().width, rw = right->getContentSize().width;
    const float stretch = mw > 0 ? (width - lw - rw) / mw : 1.0f;
    left->setPosition(CCPoint2D(lw / 2, l.height / 2));
    middle->setScaleX(stretch);
    middle->setPosition(CCPoint2D(lw + (width - lw - rw) / 2, l.height / 2));
    right->setPosition(CCPoint2D(width - rw / 2, l.height / 2));
    // Order -1 puts the pieces behind the container, which build added at 0.
    addChild(left, -1);
    addChild(middle, -1);
    addChild(right, -1);
    container->setPosition(CCPoint2D(60.0f, l.height / 2));
    setContentSize(CCSize2D(width, l.height));
}
