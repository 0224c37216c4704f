#include "game/office/CaseCategoryDescNode.h"

#include <string>

#include "engine/render/CCLabelTTF.h"
#include "game/foundation/Case.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/StringDatabase.h"

using namespace engine;

namespace {
constexpr float kWidth = 320.0f;
constexpr float kHeight = 56.0f;
constexpr float kFontSize = 20.0f;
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

bool CaseCategoryDescNode::initWithCategory(int categoryId)
{
    if (!CCNode::init()) return false;
    category = categoryId;
    int state = -1;
    std::vector<Case*> unlocked = getUnlockedCasesOfType(categoryId, &state);
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    bool recent = profile && profile->isCaseCategoryRecentlyUnlocked(categoryId);
    updateNote = categoryId == kComingSoonCategory || unlocked.empty() || recent;
    total = static_cast<int>(unlocked.size());
    for (Case* c : unlocked) {
        solved += c->solved ? 1 : 0;
        mastered += c->starCount >= Case::getMaxStars() ? 1 : 0;
    }
    setContentSize(CCSize2D(kWidth, kHeight));
    label = CCLabelTTF::create("", getTypewriterFontName(), CCSize2D(kWidth, kHeight), CCLabelTTF::kAlignCenter,
                               CCLabelTTF::kAlignMiddle, kFontSize);
    if (label) {
        label->setColor(CCColorRGB8(0, 0, 0));
        label->setPosition(CCPoint2D(kWidth / 2.0f, kHeight / 2.0f));
        addChild(label);
    }
    relocalize();
    return true;
}

void CaseCategoryDescNode::relocalize()
{
    if (!label) return;
    StringDatabase* strings = StringDatabase::getInstance();
    if (updateNote) {
        label->setString(strings->getText("CASES_UPDATE_DESC").c_str());
        return;
    }
    std::string text = strings->getText("CASE_SOLVED_COUNT") + " " + std::to_string(solved) + "/" +
                       std::to_string(total) + "\n" + strings->getText("CASE_MASTERED_COUNT") + " " +
                       std::to_string(mastered) + "/" + std::to_string(total);
    label->setString(text.c_str());
}
