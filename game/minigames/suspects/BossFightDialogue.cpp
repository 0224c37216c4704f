#include "game/minigames/suspects/BossFightDialogue.h"

#include "engine/core/CCMenu.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/ui/NoteButton.h"

using namespace engine;

BossFightDialogue* BossFightDialogue::create(BossDecision* decision)
{
    auto* node = new BossFightDialogue(decision);
    return finishCreate(node, node->init());
}

bool BossFightDialogue::init()
{
    if (!CCLayer::init())
        return false;
    menu = CCMenu::create();
    if (!menu)
        return false;
    menu->setPosition(CCPoint2D(0, 0));
    menu->setTouchPriority(kTouchPriority);
    addChild(menu);
    NoteButton* right = NoteButton::create(this, static_cast<CCMenuCallback>(&BossFightDialogue::onRight),
                                           "kartka_settings_001.png", "MM_YES", "", CCSize2D());
    NoteButton* wrong = NoteButton::create(this, static_cast<CCMenuCallback>(&BossFightDialogue::onWrong),
                                           "kartka_settings_001.png", "MM_NO", "", CCSize2D());
    if (right) {
        right->setPosition(CCPoint2D(-120, 0));
        menu->addChild(right);
    }
    if (wrong) {
        wrong->setPosition(CCPoint2D(120, 0));
        menu->addChild(wrong);
    }
    return true;
}

void BossFightDialogue::answer(bool correct)
{
    if (answered)
        return;
    answered = true;
    MinigameEventBus::post(new MinigameEventBossFightAnswer(new MinigameEventBossFightAnswer::Payload(correct)));
}

void BossFightDialogue::onRight(CCObject*)
{
    answer(true);
}

void BossFightDialogue::onWrong(CCObject*)
{
    answer(false);
}
