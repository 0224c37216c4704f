// One image layer of a customisation item, as its layered layout file places it.
#pragma once
#include <string>

struct CustomizationLayer {
    float x = 0.0f;
    float y = 0.0f;  // already negated: the file's y axis points down
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float alpha = 255.0f;
    int depth = 0;
    std::string image;
};
