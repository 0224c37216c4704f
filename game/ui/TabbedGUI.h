// The minigame's tab bar: the case's resource icons on top (TabbedGUITopPart), abilities and tasks below.
#pragma once

class TabbedGUITopPart;

class TabbedGUI {
public:
    TabbedGUITopPart* getTopPart() const { return topPart_; }
    void setTopPart(TabbedGUITopPart* topPart) { topPart_ = topPart; }

private:
    TabbedGUITopPart* topPart_ = nullptr;
};
