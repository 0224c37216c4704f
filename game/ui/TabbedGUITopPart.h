// Top part of the minigame's tab bar: one icon per shown case resource.
#pragma once
#include <vector>

class TabbedGUITopPart {
public:
    void addResourceIcon(int resourceId);
    // Refreshes the first icon of the resource from the case; false when no icon shows it.
    bool refreshResource(int resourceId);
    // How many refreshes the icons of a resource received.
    int getRefreshCount(int resourceId) const;

private:
    struct Icon {
        int resourceId;
        int refreshes;
    };
    std::vector<Icon> icons_;
};
