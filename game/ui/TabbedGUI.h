// The minigame's tab bar: the case's resource icons on top (TabbedGUITopPart), abilities and tasks below.
// Least form: the top part, which final ability's text the final-ability button shows, and the page flip
// between tabs (its sound and the new tab; the sliding cover comes with the skills screens), and the tabs
// rebuilt when a tool is unlocked.
#pragma once
#include "game/foundation/MinigameEventListener.h"

class TabbedGUIBotPart;
class TabbedGUITopPart;

class TabbedGUI : public MinigameEventListener {
public:
    TabbedGUI() { registerEvents(); }
    void registerEvents() override;
    bool handleEvent(MinigameEvent* event) override;

    TabbedGUIBotPart* getBotPart() const { return botPart_; }
    void setBotPart(TabbedGUIBotPart* botPart) { botPart_ = botPart; }
    TabbedGUITopPart* getTopPart() const { return topPart_; }
    void setTopPart(TabbedGUITopPart* topPart) { topPart_ = topPart; }

    // The button shows the final ability's own text while it is selected, the objective otherwise.
    void showFinalAbilityText(int abilityId) { finalAbilityShown_ = abilityId; }
    void showObjective(int) { finalAbilityShown_ = -1; }
    // The final ability whose text is shown, or -1 for the objective.
    int getFinalAbilityShown() const { return finalAbilityShown_; }
    // Turns the page: sound 53, then the bottom part shows its current tab.
    void playCoverFlip(TabbedGUIBotPart* bottom);

private:
    TabbedGUITopPart* topPart_ = nullptr;
    TabbedGUIBotPart* botPart_ = nullptr;
    int finalAbilityShown_ = -1;
};
