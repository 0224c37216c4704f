#include "game/office/CustomizationItem.h"

#include "game/office/CustomizationCategory.h"

void CustomizationItem::setViewed(bool value)
{
    if (value && viewed)
        return;
    viewed = value;
    if (listed && category)
        category->needsRecount = true;
}

std::string CustomizationItem::getShortName() const
{
    size_t slash = name.find('/');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = name.find('.', start);
    return name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}
