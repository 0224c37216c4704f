#include "game/ui/TabbedGUITopPart.h"

void TabbedGUITopPart::addResourceIcon(int resourceId)
{
    icons_.push_back(Icon{resourceId, 0});
}

bool TabbedGUITopPart::refreshResource(int resourceId)
{
    for (Icon& icon : icons_) {
        if (icon.resourceId == resourceId) {
            ++icon.refreshes;
            return true;
        }
    }
    return false;
}

int TabbedGUITopPart::getRefreshCount(int resourceId) const
{
    int count = 0;
    for (const Icon& icon : icons_)
        if (icon.resourceId == resourceId)
            count += icon.refreshes;
    return count;
}
