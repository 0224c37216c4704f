// The case file of one case: a cardboard folder with the title, notes, teaser, client and reward, difficulty, the
// star rules and the stars earned, and marks for a secret follow-up case and the cash-in bonus. The drawer's file
// and the game-flow file build on it. The folder's top sits at the node's origin.
#pragma once
#include <vector>

#include "engine/core/CCGeometry.h"
#include "game/foundation/DetLocalizedObject.h"

namespace engine {
class CCLabelTTF;
class CCNode;
class CCSprite;
}
class Case;

class CaseFileContent : public DetLocalizedNode {
public:
    static constexpr int kStampZ = 54;

    // Draws the sheet; details add the reading part.
    virtual void build(Case* c, bool details);
    void relocalize() override;

    engine::CCPoint2D getShownPosition() const;
    engine::CCPoint2D getHiddenPosition() const;

    Case* getCase() const { return shownCase; }
    engine::CCSprite* getTop() const { return top; }
    engine::CCSprite* getMiddle() const { return middle; }
    engine::CCSprite* getNote(int n) const { return n == 1 ? note1 : n == 2 ? note2 : n == 3 ? note3 : nullptr; }
    engine::CCLabelTTF* getTeaser() const { return teaser; }
    engine::CCLabelTTF* getRewardAmount() const { return rewardAmount; }
    engine::CCSprite* getSecretMark() const { return secretMark; }
    engine::CCNode* getUnlockPlate() const { return unlockPlate; }
    engine::CCNode* getDifficultyRow() const { return difficultyRow; }
    engine::CCNode* getCashInBonus() const { return cashInBonus; }
    engine::CCLabelTTF* getSecretText() const { return secretText; }
    engine::CCLabelTTF* getDottedLine() const { return dottedLine; }
    const std::vector<engine::CCSprite*>& getLegendStars() const { return legendStars; }
    const std::vector<engine::CCLabelTTF*>& getLegendLabels() const { return legendLabels; }
    const std::vector<engine::CCSprite*>& getEarnedStars() const { return earnedStars; }
    engine::CCSize2D getFileExtent() const { return fileExtent; }

protected:
    void buildReadingPart(Case* c);
    void buildEarnedStars(Case* c);
    void buildUnlockPlate(Case* c);
    engine::CCLabelTTF* addLabel(const char* keyOrText, bool isKey, float size, float width,
                                 const engine::CCPoint2D& anchor, const engine::CCPoint2D& at, int z = 0);

    Case* shownCase = nullptr;
    engine::CCSprite* top = nullptr;
    engine::CCSprite* middle = nullptr;
    engine::CCSprite* note1 = nullptr;
    engine::CCSprite* note2 = nullptr;
    engine::CCSprite* note3 = nullptr;
    engine::CCLabelTTF* title = nullptr;
    engine::CCLabelTTF* teaser = nullptr;
    engine::CCLabelTTF* rewardsCaption = nullptr;
    engine::CCLabelTTF* rewardAmount = nullptr;
    engine::CCSprite* dollarIcon = nullptr;
    engine::CCLabelTTF* dottedLine = nullptr;
    engine::CCSprite* secretMark = nullptr;
    engine::CCNode* unlockPlate = nullptr;
    engine::CCNode* difficultyRow = nullptr;
    engine::CCNode* cashInBonus = nullptr;
    engine::CCLabelTTF* secretText = nullptr;
    std::vector<engine::CCSprite*> legendStars;
    std::vector<engine::CCLabelTTF*> legendLabels;
    std::vector<engine::CCSprite*> earnedStars;
    engine::CCSize2D fileExtent;
};
