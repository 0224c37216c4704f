// One colour of the wardrobe's colour tabs (a row of "det_colors").
#pragma once
#include <cstdint>

struct DetectiveColor {
    int id = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};
