// Cell base of most of the game's lists: a table cell that knows its own width and height. The
// node's content size is left at zero, so the cell's origin is the bottom-left of its slot.
#pragma once
#include "engine/extensions/CCTableViewCell.h"

class DetectiveTableCell : public engine::extension::CCTableViewCell {
public:
    DetectiveTableCell(float width, float height) : width_(width), height_(height) {}

    float getWidth() const { return width_; }
    float getHeight() const { return height_; }
    void setSize(float width, float height)
    {
        width_ = width;
        height_ = height;
    }

private:
    float width_;
    float height_;
};
