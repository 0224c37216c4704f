// One evidence piece of the board: shows the image of its kind (a .sam animation for the sweet bomb), carries
// the kind's rules, its grid cell and chain state, and for enemy pieces the timer that arms and fires them.
// Made by the spawner, placed, chained, moved and removed by the board. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "engine/animation/SamAnimNodeListener.h"
#include "game/ui/DetSprite.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/rules/Action.h"

namespace engine {
class CCNode;
}
namespace SamAnim {
class SamAnimNode;
}
class PuzzleDefinition;

enum PuzzleChainState {
    kPuzzleNormal = 0,
    kPuzzleInChain = 1,     // one of the two pieces before the last
    kPuzzleLastInChain = 2,
    kPuzzleDimmed = 3,      // cannot join the chain
    kPuzzleOlderInChain = 4,
};

class Puzzle : public DetSprite, public SamAnim::SamAnimNodeListener {
public:
    // Tick results of the enemy timer.
    enum TickResult { kTickNothing = 0, kTickArmed = 1, kTickCounting = 2, kTickFires = 3 };

    // Null only when the definition is null.
    static Puzzle* create(PuzzleDefinition* definition);
    using DetSprite::init;
    bool init(const std::string& imageName, int kind, const std::string& pieceName, int level,
              const std::string& pieceInfo, bool free);

    // The piece's own quad is not drawn: its image child shows the kind.
    void draw() override {}

    // The image fades and shrinks; the piece itself stays until it removes itself.
    void disappear(float seconds) override;
    // After leaving: off its parent, counted by the board and handed to the scene.
    void removeSelf() override;
    virtual void setImageFlipX(bool flip);
    void onSectionFinished(int nodeId, const std::string& sectionLabel) override;
    void onTimeEvent(int, const std::string&, int) override {}

    // To another kind of the running board's case; nothing for the current kind or a kind it lacks.
    void changeKind(int kind);
    void changeKindAfter(int kind, float delay);
    // Back to the pieces' own z order after a move above them.
    void settleZ();
    int getChainState() const { return chainState_; }
    void setChainState(int state);

    float touchRadius() const;
    engine::CCPoint2D centre() const;
    engine::CCPoint2D referencePoint() const;
    bool canConnectTo(const Puzzle* other) const;
    std::vector<int> connectableKinds() const;
    int getNeed() const;
    void setNeed(int need) { need_ = need; }
    bool isNonEnemy() const;
    bool isEnemy() const { return !isNonEnemy(); }

    void leave(bool vanish, int storyDelta, bool first, float seconds);
    int tick();
    void resetTimer();
    void setImageVisible(bool visible);
    void setGlowOpacity(float value);
    void burstIntoCoin();
    // Hides the piece while it is above 0.9 of the window's height and shows it once it is below.
    void hideWhileAboveScreen();

    PuzzleDefinition* getDefinition() const { return definition_; }
    int getKind() const { return kind_; }
    int getLevel() const { return level_; }
    bool isFree() const { return free_; }
    void setFree(bool free) { free_ = free; }
    bool isVanished() const { return vanished_; }
    int getColumn() const { return column_; }
    int getRow() const { return row_; }
    void setCell(int column, int row) { column_ = column; row_ = row; }
    bool isFirstOfCollection() const { return firstOfCollection_; }
    int getEnemyRewardKind() const { return enemyRewardKind_; }
    bool isArmed() const { return armed_; }
    float getArmChance() const { return armChance_; }
    int getTimerLeft() const { return timerLeft_; }
    bool isMarkedForDestruction() const { return markedForDestruction_; }
    void markForDestruction() { markedForDestruction_ = true; }
    void* getStreetLink() const { return streetLink_; }
    void setStreetLink(void* character) { streetLink_ = character; }
    engine::CCNode* getImage() const { return image_; }
    engine::CCSprite* getWildcardOverlay() const { return wildcardOverlay_; }
    engine::CCSprite* getToolGlow() const { return toolGlow_; }
    engine::CCSprite* getGlow() const { return glow_; }
    bool hasAnimatedImage() const { return animatedImage_; }
    const std::string& getPieceName() const { return pieceName_; }

private:
    Puzzle() = default;
    void drawEnemyRewardKind();
    void addKindGlow();
    void addToolGlow();
    void makeImage(const std::string& imageName);
    void setArmed(bool armed);
    void playBombSection(const std::string& label, bool loop);
    void applyPendingKind();
    void checkHeight(float dt);

    PuzzleDefinition* definition_ = nullptr;
    float touchRadiusBase_ = 50.0f;
    int kind_ = 0;
    std::string pieceName_;
    std::string pieceInfo_;
    engine::CCNode* image_ = nullptr;
    engine::CCSprite* wildcardOverlay_ = nullptr;
    engine::CCSprite* toolGlow_ = nullptr;
    engine::CCSprite* glow_ = nullptr;
    int chainState_ = kPuzzleNormal;
    bool free_ = false;
    bool vanished_ = false;
    int column_ = 0;
    int row_ = 0;
    int level_ = 0;
    int need_ = kUnsetInt;
    bool firstOfCollection_ = false;
    int enemyRewardKind_ = 0;
    int timerMax_ = 0;
    int timerLeft_ = 0;
    bool armed_ = false;
    float armChance_ = 0.0f;
    bool markedForDestruction_ = false;
    int ticks_ = 0;
    void* streetLink_ = nullptr;
    bool animatedImage_ = false;
    int pendingKind_ = 0;
    bool leaving_ = false;
};
