/*
 * Makes cells that start without a valid index; callers must retain any they keep.
 */
#include "engine/extensions/CCTableViewCell.h"

namespace engine::extension {

CCTableViewCell* CCTableViewCell::create()
{
    auto* cell = new CCTableViewCell();
    cell->init();
    cell->autorelease();
    return cell;
}

} // namespace engine::extension
