// Purchases completed while a minigame runs: granted in memory at once and remembered in "i.sv", so that a
// game that ends before the profile is saved grants them again after the restart, exactly once. Each entry
// carries a token of its own: re-reading the file never adds what the profile already holds, and a profile
// object grants each entry once however many minigames start and end.
#include "game/foundation/PlayerProfile.h"

#include "game/foundation/AtomicFile.h"
#include "game/foundation/Case.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/ProfileManager.h"
#include "game/office/CountdownTimerManager.h"
#include "game/rules/Action.h"
#include "game/shop/InAppPurchaseObject.h"
#include "game/ui/MinigameScene.h"
#include "platform/IOSWrapper.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <tinyxml2.h>
#include <unistd.h>

namespace {

std::function<void()>& saverSlot()
{
    static std::function<void()> saver;
    return saver;
}

std::string newPurchaseToken()
{
    static unsigned counter = 0;
    return std::to_string(static_cast<long long>(profileNow())) + "-" + std::to_string(static_cast<long>(::getpid())) +
           "-" + std::to_string(counter++);
}

} // namespace

std::string pendingPurchasesPath()
{
    return gameDocumentsPath() + "i.sv";
}

void setCurrentProfileSaver(std::function<void()> saver)
{
    saverSlot() = std::move(saver);
}

void saveCurrentProfileIfAllowed()
{
    // While a minigame runs the profile is not saved; "i.sv" carries the purchase until it is.
    if (MinigameScene::current())
        return;
    if (saverSlot())
        saverSlot()();
}

void grantTimersModifierPurchase(float factor)
{
    CountdownTimerManager::sharedManager()->setSpeedFactor(factor > 0.0f ? factor : 0.0f);
    saveCurrentProfileIfAllowed();
}

void grantNewspaperPurchase(int amount)
{
    std::unique_ptr<Action> action(Action::createByTypeId(83, false));
    if (action) {
        action->setNumericParam(static_cast<float>(amount));
        action->start();
    }
    saveCurrentProfileIfAllowed();
}

void grantSweetsPurchase(int amount)
{
    if (PlayerProfile* profile = currentPlayerProfile())
        profile->setInt(ProfileValueSugar, addSaturated(profile->getInt(ProfileValueSugar), amount));
    saveCurrentProfileIfAllowed();
}

void removePendingPurchases()
{
    if (PlayerProfile* profile = currentPlayerProfile())
        profile->clearPendingPurchases();
    removeFileDurably(pendingPurchasesPath());
}

void PlayerProfile::addPendingPurchase(int productId)
{
    // The store completion has granted it already.
    pendingPurchases.push_back({productId, newPurchaseToken(), true});
}

std::string PlayerProfile::buildPendingPurchasesText() const
{
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    tinyxml2::XMLElement* root = document.NewElement("InAppSave");
    document.InsertEndChild(root);
    for (const PendingPurchase& purchase : pendingPurchases) {
        tinyxml2::XMLElement* element = root->InsertNewChildElement("InApp");
        element->SetAttribute("ID", purchase.productId);
        element->SetAttribute("Token", purchase.token.c_str());
    }
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

bool PlayerProfile::writePendingPurchases() const
{
    std::string text = buildPendingPurchasesText();
    scrambleSaveText(text);
    makeGameDirectories(gameDocumentsPath());
    return writeFileAtomically(pendingPurchasesPath(), text);
}

void PlayerProfile::parsePendingPurchases(const std::string& text)
{
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS)
        return;
    const tinyxml2::XMLElement* root = document.FirstChildElement("InAppSave");
    if (!root)
        return;
    int position = 0;
    for (const tinyxml2::XMLElement* element = root->FirstChildElement("InApp"); element;
         element = element->NextSiblingElement("InApp"), ++position) {
        const char* id = element->Attribute("ID");
        if (!id)
            continue;
        // A file without tokens lists the same purchases in the same places every time it is written.
        const char* tokenText = element->Attribute("Token");
        const std::string token = tokenText ? tokenText : "#" + std::to_string(position);
        const bool known = std::any_of(pendingPurchases.begin(), pendingPurchases.end(),
                                       [&token](const PendingPurchase& p) { return p.token == token; });
        if (!known)
            pendingPurchases.push_back({std::atoi(id), token, false});
    }
}

void PlayerProfile::readPendingPurchases()
{
    std::string text;
    if (!readGameFile(pendingPurchasesPath(), text))
        return;
    unscrambleSaveText(text);
    parsePendingPurchases(text);
}

void PlayerProfile::applyPendingPurchases()
{
    // Index loop: a grant may save, and nothing here may add entries, but stay safe if it ever does.
    for (size_t i = 0; i < pendingPurchases.size(); ++i) {
        if (pendingPurchases[i].granted)
            continue;
        pendingPurchases[i].granted = true;
        grantPendingPurchase(pendingPurchases[i].productId);
    }
}

void PlayerProfile::grantPendingPurchase(int productId)
{
    InAppPurchaseObject* product = ProfileManager::getInstance()->getInAppProduct(productId);
    if (!product)
        return;
    const int amount = static_cast<int>(product->amount);
    switch (productId) {
    case 0:
        setInt(ProfileValueSugar, addSaturated(getInt(ProfileValueSugar), amount));
        if (Case* reward = Case::getCase(79))
            reward->unlocked = true;
        product->available = false;
        break;
    case 6:
    case 7:
    case 8:
    case 12:
    case 13:
        break;
    default:
        // The same grant as the store's answer: the truck keeps its speed, promo offers are no candy packs.
        IOSWrapper::grantOfferByKind(product);
        break;
    }
}
