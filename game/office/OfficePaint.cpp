#include "game/office/OfficePaint.h"

#include <cstdio>

void OfficePaint::reset()
{
    setSeen(false);
    setOwned(false);
}

std::string OfficePaint::getColorText() const
{
    char text[40];
    std::snprintf(text, sizeof(text), "%i, %i, %i", red, green, blue);
    return text;
}
