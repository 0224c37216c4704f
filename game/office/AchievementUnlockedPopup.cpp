/*
 * Builds the bubble that announces an achievement, sized to its contents. The trophy and the two
 * labels are created first because their widths decide the bubble's width; the bubble is then put
 * together from six sprites, and only after that are the contents positioned and added. The bubble
 * lies at z -5 and the contents at -4, which keeps them in front of it. A picture or label that
 * could not be created is skipped and its member stays null, while a missing achievement makes the
 * set-up fail.
 */
#include "game/office/AchievementUnlockedPopup.h"

#include <algorithm>

#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/StringDatabase.h"
#include "game/shop/AchievementDefinition.h"

using namespace engine;

namespace {
constexpr float kIconScale = 0.7f;
constexpr float kIconLeft = 34.0f;
constexpr float kTextGap = 17.0f;
} // namespace

AchievementUnlockedPopup* AchievementUnlockedPopup::create(AchievementDefinition* achievement)
{
    auto* notice = new AchievementUnlockedPopup();
    return finishCreate(notice, notice->initWith(achievement));
}

bool AchievementUnlockedPopup::initWith(AchievementDefinition* achievement)
{
    if (!achievement || !CCNode::init())
        return false;
    achievement_ = achievement;
    StringDatabase* strings = StringDatabase::getInstance();
    const std::string trophy = achievement->getTrophyImage();
    CCSprite* icon = trophy.empty() ? nullptr : CCSprite::createFromFrameName(trophy.c_str());
    CCLabelTTF* name = CCLabelTTF::create(strings->getText(achievement->nameKey).c_str(),
                                          getTypewriterCondensedFontName(), 25);
    CCLabelTTF* earned = CCLabelTTF::create(strings->getText("ACHI_EARNED").c_str(), getTypewriterFontName(), 18);
    const float iconWidth = icon ? icon->getContentSize().width * kIconScale : 0.0f;
    const float textWidth = std::max(name ? name->getContentSize().width : 0.0f,
                                     earned ? earned->getContentSize().width : 0.0f);
    // 68 is kIconLeft on both sides. With a scaled icon of 70 and text of 250 the width is 70 + 68
    // + 17 + 250 = 405, and the text runs from 121 to 371, leaving 34 on the right. Text of 150
    // gives 305, which is raised to 366.
    const float width = std::max(kMinWidth, iconWidth + 68.0f + kTextGap + textWidth);
    buildBubble(width, kHeight);
    // Without an icon the gap still counts, so the text starts at 51.
    const float textX = kIconLeft + iconWidth + kTextGap;
    if (icon) {
        icon->setScale(kIconScale);
        icon->setPosition(CCPoint2D(kIconLeft + iconWidth / 2, kHeight / 2));
        addChild(icon, -4);
        icon_ = icon;
    }
    if (name) {
        name->setColor(CCColorRGB8(67, 54, 51));
        // Anchored at the top left, so both labels share a left edge and hang down from their y,
        // this one from 68 and the other from 37.
        name->setAnchorPoint(CCPoint2D(0, 1));
        name->setPosition(CCPoint2D(textX, kHeight - 20.0f));
        addChild(name, -4);
        name_ = name;
    }
    if (earned) {
        earned->setColor(CCColorRGB8(112, 86, 75));
        earned->setAnchorPoint(CCPoint2D(0, 1));
        earned->setPosition(CCPoint2D(textX, 37.0f));
        addChild(earned, -4);
        earned_ = earned;
    }
    setContentSize(CCSize2D(width, kHeight));
    return true;
}

void AchievementUnlockedPopup::buildBubble(float width, float height)
{
    static const char* const names[6] = {"game_flow_bubble_01.png", "game_flow_bubble_02.png",
                                         "game_flow_bubble_03.png", "game_flow_bubble_04.png",
                                         "game_flow_bubble_05.png", "game_flow_bubble_06.png"};
    CCSprite* pieces[6];
    for (int i = 0; i < 6; ++i) {
        pieces[i] = CCSprite::createFromFrameName(names[i]);
        // The layout below reads all six pieces, so if one is missing, those already added are
        // taken out again and the notice shows without a bubble.
        if (!pieces[i]) {
            for (int j = 0; j < i; ++j)
                pieces[j]->removeFromParent(true);
            return;
        }
        pieces[i]->setAnchorPoint(CCPoint2D(0, 0));
        addChild(pieces[i], -5);
    }
    const CCSize2D corner = pieces[0]->getContentSize();
    const float body = std::max(0.0f, height - corner.height);
    const float left = pieces[3]->getContentSize().width;
    const float right = pieces[5]->getContentSize().width;
    const float middle = std::max(0.0f, width - left - right);
    // A negative target leaves that axis unscaled; a piece without size is skipped to avoid
    // dividing by zero.
    auto stretch = [](CCSprite* piece, float w, float h) {
        const CCSize2D own = piece->getContentSize();
        if (own.width > 0 && w >= 0)
            piece->setScaleX(w / own.width);
        if (own.height > 0 && h >= 0)
            piece->setScaleY(h / own.height);
    };
    // The top row sits on the body row; the edges stretch between the corners.
    pieces[0]->setPosition(CCPoint2D(0, body));
    pieces[1]->setPosition(CCPoint2D(corner.width, body));
    stretch(pieces[1], std::max(0.0f, width - corner.width - pieces[2]->getContentSize().width), -1);
    pieces[2]->setPosition(CCPoint2D(width - pieces[2]->getContentSize().width, body));
    pieces[3]->setPosition(CCPoint2D(0, 0));
    stretch(pieces[3], -1, body);
    pieces[4]->setPosition(CCPoint2D(left, 0));
    stretch(pieces[4], middle, body);
    pieces[5]->setPosition(CCPoint2D(width - right, 0));
    stretch(pieces[5], -1, body);
}
