#include "game/ui/TabbedGUI.h"

#include "game/foundation/AudioManager.h"
#include "game/ui/TabbedGUIBotPart.h"

namespace {
constexpr int kFlipSound = 53;
} // namespace

void TabbedGUI::playCoverFlip(TabbedGUIBotPart* bottom)
{
    AudioManager::getInstance()->playEffect(kFlipSound);
    if (bottom)
        bottom->showCurrentCategory();
}
