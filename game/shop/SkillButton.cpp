/*
 * Draws one skill record as a button whose look depends on whether the skill is bought, how long
 * its chain of levels is and whether the player can pay for it. create turns down a record without
 * an ability, then init stacks the icon, a hidden selection frame and at most one state: the maxed
 * frame, the level counter, or the star price with optional greying. The state is read once, so a
 * changed record needs a new button.
 */
#include "game/shop/SkillButton.h"

#include <cstdio>

#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCShaderCache.h"
#include "game/foundation/Case.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/SkillTree.h"
#include "game/rules/Ability.h"
#include "game/shop/SkillStars.h"
#include "game/ui/DetSprite.h"
#include "game/ui/RVKLabelTTF.h"

using namespace engine;

namespace {
const CCColorRGB8 kBrown{96, 82, 71};
const CCColorRGB8 kGreyTint{98, 81, 54};
// Buying the root skill opens this one, whatever the saved flags say.
constexpr int kRootSkill = 21;
constexpr int kRootFollower = 44;

void makeGrey(CCNode* node)
{
    // init passes a null star and price when no price was drawn.
    if (!node)
        return;
    if (CCGLProgram* grey = CCShaderCache::instance()->getProgram(kShaderGrey))
        node->setShaderProgram(grey);
}
} // namespace

bool SkillButton::isAvailable(const SkillRecord& record)
{
    if (record.bought)
        return true;
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    const int level = profile ? profile->level : 0;
    // With 10 stars earned, 7 spent and a cost of 3, the 3 free stars are just enough. Without a
    // profile the level counts as 0.
    return record.unlocked && getTotalStars() - getSpentStars() >= record.starCost && level >= record.requiredLevel;
}

SkillButton* SkillButton::create(SkillRecord* record, bool showLevel, bool showStarCost, bool greyWhenUnavailable)
{
    // init uses the ability without a check, so this test has to come first.
    if (!record || !Ability::findById(record->abilityId))
        return nullptr;
    auto* button = new SkillButton();
    return finishCreate(button, button->init(record, showLevel, showStarCost, greyWhenUnavailable));
}

bool SkillButton::init(SkillRecord* record, bool showLevel, bool showStarCost, bool greyWhenUnavailable)
{
    if (!SimpleButton::init())
        return false;
    record_ = record;
    Ability* ability = Ability::findById(record->abilityId);
    // The flag is overwritten before isAvailable reads it below, so the greying follows the root's
    // present state.
    if (record->id == kRootFollower)
        if (const SkillRecord* root = findSkill(kRootSkill))
            record->unlocked = root->bought;
    const bool maxed = record->bought && record->link == -1;
    const bool available = isAvailable(*record);

    icon_ = DetSprite::createFromFrameName(ability->getIconName());
    addChild(icon_, -2);
    CCSprite* selection = DetSprite::createFromFrameName("ramka_przer.png");
    selection->setVisible(false);
    addChild(selection, 5, kSelectionTag);
    // The frame gives the button its size even while hidden, so touch boxes and layouts do not
    // change with the selection.
    setContentSize(selection->getContentSize());

    if (maxed) {
        addChild(DetSprite::createFromFrameName("rameczka_max_001.png"), -1, kLevelFrameTag);
        return true;
    }
    // This branch ends init: a skill shown with its counter gets neither price nor grey.
    // chainLength must be filled in beforehand, or the counter is left out.
    if ((record->bought || showLevel) && record->chainLength >= 2) {
        CCSprite* frame = DetSprite::createFromFrameName("rameczka_mid_001.png");
        addChild(frame, -1, kLevelFrameTag);
        char text[32];
        std::snprintf(text, sizeof text, "%i/%i", record->position, record->chainLength);
        if (RVKLabelTTF* counter = RVKLabelTTF::createCentered(text, getRegularFontName(), 18)) {
            counter->setColor(kBrown);
            const CCSize2D s = frame->getContentSize();
            counter->setPosition(CCPoint2D(s.width * 0.73f, s.height * 0.15f));
            frame->addChild(counter, 1);
        }
        return true;
    }
    grey_ = greyWhenUnavailable && !available;
    if (!grey_ && !(!record->bought && showStarCost))
        return true;
    CCSprite* star = nullptr;
    RVKLabelTTF* price = nullptr;
    if (showStarCost) {
        star = DetSprite::createFromFrameName("case_star_02.png");
        const CCSize2D is = icon_->getContentSize();
        // The icon is centred on the button's origin, so this is its top left corner.
        star->setPosition(CCPoint2D(-is.width / 2, is.height / 2));
        star->setScale(0.6f);
        addChild(star, 6);
        char text[16];
        std::snprintf(text, sizeof text, "%i", record->starCost);
        if ((price = RVKLabelTTF::createCentered(text, getBoldFontName(), 16))) {
            price->setColor(kBrown);
            price->setPosition(star->getPosition());
            addChild(price, 6);
        }
    }
    if (grey_) {
        // A tinted copy lies behind the icon, which at opacity 188 of 255 lets it show through.
        CCSprite* shade = DetSprite::createFromFrameName(ability->getIconName());
        shade->setColor(kGreyTint);
        addChild(shade, -3);
        icon_->setOpacity(188);
        makeGrey(icon_);
        makeGrey(star);
        makeGrey(price);
    }
    return true;
}

void SkillButton::setHighlighted(bool on)
{
    if (CCNode* selection = findChildByTag(kSelectionTag))
        selection->setVisible(on);
}
