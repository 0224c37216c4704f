#include "game/office/ShopItemCell.h"

#include <algorithm>

#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/office/BoostDeliveryPopup.h"
#include "game/office/FurnitureDeliveryManager.h"
#include "game/office/GraphicalCountdownTimer.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/shop/IBuyableObject.h"
#include "game/ui/DetSprite.h"
#include "game/ui/OfficeScene.h"

using namespace engine;

namespace {

const CCColorRGB8 kBrown{83, 61, 30};
const CCColorRGB8 kRed{176, 42, 64};
constexpr float kIconSide = 100.0f;
constexpr int kTapSound = 63;

} // namespace

ShopItemCell* ShopItemCell::create(OfficeScene* owner, OfficePopup* popup, IBuyableObject* item, bool timersMode)
{
    if (!item)
        return nullptr;
    auto* cell = new ShopItemCell(owner, popup, item, timersMode);
    return finishCreate(cell, cell->init());
}

ShopItemCell::~ShopItemCell()
{
    CountdownTimerManager* timers = CountdownTimerManager::sharedManager();
    if (timer && timers->owns(timer))
        timer->removeListener(this);
    item->removeCell(this, false);
}

bool ShopItemCell::init()
{
    if (!CCNode::init())
        return false;
    item->addCell(this);
    DetSprite* background = DetSprite::createFromFrameName("shop_slot.png");
    const CCSize2D size = background ? background->getContentSize() : CCSize2D(440, 130);
    setContentSize(size);
    if (background) {
        background->setPosition(CCPoint2D(size.width / 2, size.height / 2));
        addChild(background, -3);
    }
    auto* piece = dynamic_cast<SingleFurnitureItemDescription*>(item);
    if (piece && CCSpriteFrameCache::instance()->getFrame(piece->image))
        if (DetSprite* icon = DetSprite::createFromFrameName(piece->image)) {
            const CCSize2D iconSize = icon->getContentSize();
            if (iconSize.width > 0 && iconSize.height > 0)
                icon->setScale(std::min({kIconSide / iconSize.width, kIconSide / iconSize.height, 1.0f}));
            icon->setPosition(CCPoint2D(75, size.height / 2));
            addChild(icon, -2);
        }
    if (DetLocalizedLabelTTF* name = DetLocalizedLabelTTF::createWithDimensions(
            item->getName().c_str(), getTypewriterCondensedFontName(), CCSize2D(243, 0), CCLabelTTF::kAlignLeft, 21)) {
        name->setColor(kBrown);
        name->setAnchorPoint(CCPoint2D(0, 1));
        name->setPosition(CCPoint2D(size.width / 2 - size.width / 18 - 25, size.height - 15));
        addChild(name, 1);
    }
    ICountdownTimerDataSource* source = timersMode ? item->getDeliveryTimerSource() : nullptr;
    if (source) {
        timer = CountdownTimerManager::sharedManager()->getReloadedTimer(source);
        timer->removeListener(FurnitureDeliveryManager::sharedManager());
        timer->addListener(FurnitureDeliveryManager::sharedManager());
        timer->addListener(this);
        countdown = GraphicalCountdownTimer::create(timer, kRed, 29);
        if (countdown) {
            countdown->setPosition(CCPoint2D(size.width * 0.7f, size.height / 3.7f));
            addChild(countdown, 1);
            countdown->start();
        }
        if (timer->getRemaining() <= 0)
            refreshDelivery();
    }
    return true;
}

void ShopItemCell::refreshDelivery()
{
    if (delivered)
        return;
    if (countdown)
        countdown->setVisible(false);
    delivered = DetLocalizedLabelTTF::createCentered("DELIVER_H2", getRegularFontName(), 24);
    if (!delivered)
        return;
    static_cast<DetLocalizedLabelTTF*>(delivered)->setColor(kRed);
    delivered->setPosition(CCPoint2D(getContentSize().width * 0.7f, getContentSize().height / 3.7f));
    addChild(delivered, 1);
}

void ShopItemCell::onPurchase(const CCPoint2D&)
{
    if (!timersMode || !owner || delivered)
        return;
    ICountdownTimerDataSource* source = item->getDeliveryTimerSource();
    if (!source || !source->isActive())
        return;
    if (BoostDeliveryPopup* boost = BoostDeliveryPopup::create(owner, item)) {
        AudioManager::getInstance()->playEffect(kTapSound);
        owner->showPopup(boost);
    }
}

void ShopItemCell::uncheck(bool flag)
{
    if (!flag || !checkBox)
        return;
    if (CCSpriteFrame* empty = CCSpriteFrameCache::instance()->getFrame("checkbox_no.png"))
        checkBox->setDisplayFrame(empty);
}
