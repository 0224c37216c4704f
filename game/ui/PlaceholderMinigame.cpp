/*
 * Sets up a static stage whose play comes down to two buttons. Both lead to queueEnd, which locks
 * the menu and enqueues an EndMinigameAction; neither button shows a result itself. The verdict is
 * a separate step: evaluateEnd reads the task flags that the solve button may have set, while
 * onSuccess and onFail go straight to their dialogue. In a newspaper case all three end with step
 * 8 instead.
 */
#include "game/ui/PlaceholderMinigame.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCMenu.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/rules/ActionManager.h"
#include "game/rules/FlowActions.h"
#include "game/rules/Task.h"
#include "game/ui/NoteButton.h"

using namespace engine;

PlaceholderMinigame* PlaceholderMinigame::create(int minigameType, Case* caseRecord, bool filled)
{
    auto* scene = new PlaceholderMinigame(minigameType, caseRecord, filled);
    return finishCreate(scene, scene->init());
}

// The prefix is joined with an outcome by section(), so it has to match the start of the dialogue
// section names. A type without a case of its own falls back to "Search".
const char* PlaceholderMinigame::dialoguePrefix(int minigameType)
{
    switch (minigameType) {
    case MinigameTypeBoard:
        return "Puzzle";
    case MinigameTypeCity:
        return "City";
    case MinigameTypeSuspects:
        return "Suspects";
    default:
        return "Search";
    }
}

bool PlaceholderMinigame::init()
{
    static const CCColorRGBA8 colours[] = {{76, 140, 74, 255}, {46, 139, 139, 255}, {122, 78, 154, 255},
                                           {139, 90, 43, 255}};
    const CCSize2D win = CCDirector::instance()->getWinSize();
    const int type = getMinigameType();
    setContentSize(win);
    // The type doubles as the index into the four colours; a type outside 0 to 3 takes the first
    // one, so the array is not read out of bounds.
    if (CCLayerColor* stage = CCLayerColor::create(colours[type >= 0 && type <= 3 ? type : 0], win.width, win.height))
        addChild(stage, -10);
    float y = win.height - 200.0f;
    for (Task* task : tasks) {
        if (DetLocalizedLabelTTF* label = DetLocalizedLabelTTF::createCentered(task->textKey.c_str(),
                                                                                getRegularFontName(), 22.0f)) {
            label->setPosition(CCPoint2D(win.width / 2, y));
            addChild(label, 1);
        }
        // The step is taken even when a label could not be made, so a task keeps its row. With a
        // height of 768 the rows stand at 568, 532, 496.
        y -= 36.0f;
    }
    menu = CCMenu::create();
    if (menu) {
        menu->setPosition(CCPoint2D(0, 0));
        addChild(menu, 2);
        const std::pair<const char*, float> buttons[] = {{"MG_SOLVE", kSolveX}, {"MG_GIVE_UP", kGiveUpX}};
        // Paired with buttons[] by index, so both arrays must keep the same order.
        const CCMenuCallback callbacks[] = {static_cast<CCMenuCallback>(&PlaceholderMinigame::onSolveButton),
                                            static_cast<CCMenuCallback>(&PlaceholderMinigame::onGiveUpButton)};
        for (int i = 0; i < 2; ++i)
            if (NoteButton* button = NoteButton::create(this, callbacks[i], "kartka_settings_001.png",
                                                        buttons[i].first, "", CCSize2D())) {
                // Menu items are placed by their lower left corner.
                const CCSize2D size = button->getContentSize();
                // kSolveX and kButtonY name the button's centre: a button 200 wide with its centre
                // at 600 is placed at x 500.
                button->setPosition(CCPoint2D(buttons[i].second - size.width / 2, kButtonY - size.height / 2));
                menu->addChild(button);
            }
    }
    usePassiveAbilities();
    return true;
}

void PlaceholderMinigame::onEnterTransitionDone()
{
    MinigameScene::onEnterTransitionDone();
    if (getMinigameType() != MinigameTypeBoard)
        flyResourcesToGui();
}

void PlaceholderMinigame::queueEnd()
{
    // Both button handlers test this flag, so a second tap cannot enqueue another end.
    ending = true;
    if (menu)
        menu->setEnabled(false);
    ActionManager::getInstance()->enqueue(new EndMinigameAction());
}

void PlaceholderMinigame::onSolveButton(CCObject*)
{
    if (ending)
        return;
    // Tasks already done are skipped, so setDone does not run on them again. The flags must be set
    // before the end is queued, because evaluateEnd judges by them.
    for (Task* task : judgedTasks)
        if (!task->done)
            task->setDone(true);
    queueEnd();
}

void PlaceholderMinigame::onGiveUpButton(CCObject*)
{
    if (!ending)
        queueEnd();
}

std::string PlaceholderMinigame::section(const char* outcome) const
{
    return std::string(dialoguePrefix(getMinigameType())) + outcome;
}

void PlaceholderMinigame::evaluateEnd()
{
    // The newspaper test comes first: such a case ends the same way whether or not its tasks are
    // done, and gets no buyback offer.
    if (isNewspaperCase())
        endStep(8);
    else if (allTasksDone())
        showDialogSection(section("Success"), 2);
    else
        endOrOfferBuyback();
}

void PlaceholderMinigame::onSuccess()
{
    if (isNewspaperCase())
        endStep(8);
    else
        showDialogSection(section("Success"), 2);
}

void PlaceholderMinigame::onFail()
{
    if (isNewspaperCase())
        endStep(8);
    else
        showDialogSection(section("Fail"), 2);
}

void PlaceholderMinigame::afterNewspaperSummary()
{
    // A missing case record counts as not failed and passes 3.
    leaveFor(kNoFurtherStepDestination, caseRecord, 4, caseRecord && caseRecord->failed ? 4 : 3, false);
}
