/*
 * Keeps the list of shop rows showing an object, and derives from it when the object counts as
 * seen. Rows are held as plain pointers and are not deleted here.
 */
#include "game/shop/IBuyableObject.h"

#include "game/office/CountdownTimerManager.h"

void IBuyableObject::addCell(ShopItemCell* cell)
{
    cells.push_back(cell);
}

void IBuyableObject::removeCell(ShopItemCell* cell, bool markSeen)
{
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
        if (*it == cell) {
            // A reverse iterator's base lies one element further on, so stepping first makes erase
            // hit the match itself.
            cells.erase(std::next(it).base());
            break;
        }
    }
    if (markSeen && cells.empty())
        setSeen(true);
}

void IBuyableObject::setSeen(bool value)
{
    if (seen && value)
        return;
    seen = value;
}

bool IBuyableObject::isDeliveryRunning()
{
    if (isInstant())
        return false;
    ICountdownTimerDataSource* source = getDeliveryTimerSource();
    return source && source->isActive();
}
