// Layered picture layouts: small XML files ("items" / "layer" / "item") that stack images into one picture
// (suspect and character portraits, the detective's body, chapter covers, wardrobe items).
// Parsed with entity processing on and white space preserved; a bad file gives no layers, never an error.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class CCNode;
class CCSprite;
}

// Placement of one layer's image; y is already negated (the file's y axis points down).
struct LayoutPlacement {
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;   // degrees
    int depth = 0;           // z order among the layers
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float alpha = 255.0f;    // 0 to 255; readers that apply it truncate it
    float anchorX = 0.5f;
    float anchorY = 0.5f;
};

struct LayoutLayer {
    std::string image;       // sprite frame name, never empty (empty layers are skipped)
    bool hasItem = false;    // false: the layer had no "item" child and keeps the default placement
    LayoutPlacement placement;
};

struct LayeredLayout {
    bool loaded = false;             // the file was read and has an "items" element
    bool hasDescription = false;
    std::vector<int> description;    // the "description" of "items": twelve feature values, 0 when absent
    std::vector<LayoutLayer> layers; // in file order
};

// Parses a layout document from memory; false (and an empty layout) when it is not one.
bool parseLayeredLayout(const char* data, size_t size, LayeredLayout& out);
// Resolves the file name in the bundle and parses it.
bool readLayeredLayout(const std::string& fileName, LayeredLayout& out);
// "folder/file", the folder resolved in the bundle first (readers of "suspects_definitions", "Chapters_Covers").
std::string layoutPathInFolder(const std::string& folder, const std::string& fileName);

// Layers as each reader of the format takes them.
// Line-up and chapter cover: every layer with an "item".
std::vector<LayoutLayer> placedLayers(const LayeredLayout& layout);
// Character portrait: as above, but the first and the last layer of the file (frame and shadow) are left out.
std::vector<LayoutLayer> portraitLayers(const LayeredLayout& layout);
// Adds the layer's image to the parent as it stands in the picture (position, rotation, scales, anchor,
// opacity clamped to 0..255, depth as z order); nullptr, adding nothing, when the frame is missing.
engine::CCSprite* addPlacedLayerSprite(engine::CCNode* parent, const LayoutLayer& layer);

// One layer of a wardrobe item, as the wardrobe draws it.
struct CustomizationLayer {
    float x = 0.0f;
    float y = 0.0f;          // already negated
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float alpha = 255.0f;
    int depth = 0;
    std::string image;
};

// Appends one layer per non-empty "layer" of the file (a layer without "item" gets the default placement);
// appends nothing when the file cannot be read or parsed.
void readCustomizationLayers(std::vector<CustomizationLayer>& layers, const std::string& fileName);
// The same from a parsed layout.
void appendCustomizationLayers(std::vector<CustomizationLayer>& layers, const LayeredLayout& layout);
