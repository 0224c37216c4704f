/*
 * Reads layered picture files into a LayeredLayout and hands the layers on in the form each reader
 * wants. readLayeredLayout loads the bytes and parseLayeredLayout turns them into layers in file
 * order. placedLayers, portraitLayers and appendCustomizationLayers then filter or reshape that
 * list, and addPlacedLayerSprite makes a sprite of one layer. The y flip happens once, in
 * readPlacement, so later steps use the coordinates as they are.
 */
#include "game/foundation/LayeredLayout.h"

#include "game/foundation/GameResources.h"

#include "engine/render/CCSprite.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <tinyxml2.h>

namespace {

constexpr size_t kFeatureCount = 12;

// The fallback serves only a missing attribute; text that is not a number gives 0, so scaleX="abc"
// yields 0 and not 1.
float floatAttribute(const tinyxml2::XMLElement* element, const char* name, float fallback)
{
    const char* text = element->Attribute(name);
    return text ? static_cast<float>(std::strtod(text, nullptr)) : fallback;
}

int intAttribute(const tinyxml2::XMLElement* element, const char* name, int fallback)
{
    const char* text = element->Attribute(name);
    return text ? std::atoi(text) : fallback;
}

// "a,b,c,...": atoi of every piece; always twelve values, missing ones 0.
std::vector<int> parseDescription(const char* text)
{
    std::vector<int> values;
    // atoi stops at the comma, so the rest of the text need not be cut off: "3,,7" gives 3, 0, 7
    // and then nine zeros from the resize, while a thirteenth value is never read.
    const char* piece = text;
    while (values.size() < kFeatureCount) {
        values.push_back(std::atoi(piece));
        const char* comma = std::strchr(piece, ',');
        if (!comma)
            break;
        piece = comma + 1;
    }
    values.resize(kFeatureCount, 0);
    return values;
}

LayoutPlacement readPlacement(const tinyxml2::XMLElement* item)
{
    // Attributes a file leaves out keep the neutral placement.
    LayoutPlacement p;
    p.x = floatAttribute(item, "x", 0.0f);
    p.y = -floatAttribute(item, "y", 0.0f);
    p.rotation = floatAttribute(item, "rotation", 0.0f);
    p.depth = intAttribute(item, "depth", 0);
    p.scaleX = floatAttribute(item, "scaleX", 1.0f);
    p.scaleY = floatAttribute(item, "scaleY", 1.0f);
    p.alpha = floatAttribute(item, "alpha", 255.0f);
    p.anchorX = floatAttribute(item, "anchorX", 0.5f);
    p.anchorY = floatAttribute(item, "anchorY", 0.5f);
    return p;
}

} // namespace

bool parseLayeredLayout(const char* data, size_t size, LayeredLayout& out)
{
    // Cleared first so that no failure return leaves layers of an earlier parse.
    out = LayeredLayout();
    if (!data || size == 0)
        return false;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(data, size) != tinyxml2::XML_SUCCESS)
        return false;
    const tinyxml2::XMLElement* items = document.FirstChildElement("items");
    if (!items)
        return false;

    // Set before the layers are read: an "items" element without layers still counts as loaded.
    out.loaded = true;
    if (const char* description = items->Attribute("description")) {
        out.hasDescription = true;
        out.description = parseDescription(description);
    } else {
        out.description.assign(kFeatureCount, 0);
    }

    // The first "layer", then every following sibling element whatever its name.
    for (const tinyxml2::XMLElement* layer = items->FirstChildElement("layer"); layer;
         layer = layer->NextSiblingElement()) {
        // A layer dropped here also leaves the order from which portraitLayers takes its first and
        // last.
        const char* image = layer->Attribute("image");
        if (!image || !*image)
            continue;
        LayoutLayer entry;
        entry.image = image;
        // The first "item" child gives the placement; further ones are ignored.
        if (const tinyxml2::XMLElement* item = layer->FirstChildElement("item")) {
            entry.hasItem = true;
            entry.placement = readPlacement(item);
        }
        out.layers.push_back(std::move(entry));
    }
    return true;
}

bool readLayeredLayout(const std::string& fileName, LayeredLayout& out)
{
    out = LayeredLayout();
    std::string bytes;
    if (fileName.empty() || !readGameFile(resolveGameResource(fileName), bytes))
        return false;
    return parseLayeredLayout(bytes.data(), bytes.size(), out);
}

std::string layoutPathInFolder(const std::string& folder, const std::string& fileName)
{
    return resolveGameResource(folder) + "/" + fileName;
}

std::vector<LayoutLayer> placedLayers(const LayeredLayout& layout)
{
    std::vector<LayoutLayer> layers;
    for (const LayoutLayer& layer : layout.layers)
        if (layer.hasItem)
            layers.push_back(layer);
    return layers;
}

std::vector<LayoutLayer> portraitLayers(const LayeredLayout& layout)
{
    // The file's first and last layers are the frame and the shadow.
    std::vector<LayoutLayer> layers;
    // Writing i + 1 < size() avoids size() - 1, which would wrap to a huge value for an empty
    // layout. Five layers give indexes 1 to 3, two or fewer give none. The ends are cut by
    // position before hasItem is tested, so an end layer without an item still uses up its place.
    for (size_t i = 1; i + 1 < layout.layers.size(); ++i)
        if (layout.layers[i].hasItem)
            layers.push_back(layout.layers[i]);
    return layers;
}

void appendCustomizationLayers(std::vector<CustomizationLayer>& layers, const LayeredLayout& layout)
{
    for (const LayoutLayer& layer : layout.layers) {
        // hasItem is not tested here, and the anchor is not carried over because
        // CustomizationLayer has no field for it.
        CustomizationLayer entry;
        entry.x = layer.placement.x;
        entry.y = layer.placement.y;
        entry.rotation = layer.placement.rotation;
        entry.scaleX = layer.placement.scaleX;
        entry.scaleY = layer.placement.scaleY;
        entry.alpha = layer.placement.alpha;
        entry.depth = layer.placement.depth;
        entry.image = layer.image;
        layers.push_back(std::move(entry));
    }
}

void readCustomizationLayers(std::vector<CustomizationLayer>& layers, const std::string& fileName)
{
    LayeredLayout layout;
    // Entries already in layers stay, so several files can be gathered by repeated calls.
    if (readLayeredLayout(fileName, layout))
        appendCustomizationLayers(layers, layout);
}

engine::CCSprite* addPlacedLayerSprite(engine::CCNode* parent, const LayoutLayer& layer)
{
    engine::CCSprite* sprite = engine::CCSprite::createFromFrameName(layer.image);
    if (!sprite)
        return nullptr;
    const LayoutPlacement& p = layer.placement;
    sprite->setPosition(engine::CCPoint2D(p.x, p.y));
    sprite->setRotation(p.rotation);
    sprite->setScaleX(p.scaleX);
    sprite->setScaleY(p.scaleY);
    sprite->setAnchorPoint(engine::CCPoint2D(p.anchorX, p.anchorY));
    // Truncated before clamping: 254.9 becomes 254, 300 becomes 255 and -5 becomes 0, which keeps
    // the cast to uint8_t from wrapping.
    sprite->setOpacity(static_cast<uint8_t>(std::clamp(static_cast<int>(p.alpha), 0, 255)));
    parent->addChild(sprite, p.depth);
    return sprite;
}
