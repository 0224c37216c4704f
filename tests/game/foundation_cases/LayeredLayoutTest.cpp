// Layered picture layouts: the shared reader and what each kind of reader takes from it.
#include "game/foundation/GameResources.h"
#include "game/foundation/LayeredLayout.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// Feeds small layout texts to the reader and checks which layers come out and with what placement.
// The text below serves three of the tests: one checks the parsed values, one checks how
// placedLayers, portraitLayers and appendCustomizationLayers narrow or convert the same result,
// and one reads it back from a file. Reading by relative name goes through the resource resolver,
// so that test installs one first and clears it at the end. Picture names are compared as whole
// lists, which pins the order of the layers as well as their presence.
const char* kPortrait =
    "<items description=\"1,2,3,0,1,2,3,0,1,2,3,3\">"
    "<layer image=\"frame.png\"><item x=\"0\" y=\"0\" rotation=\"0\" depth=\"9\" scaleX=\"1\" scaleY=\"1\" alpha=\"255\""
    " anchorX=\"0.5\" anchorY=\"0.5\"/></layer>"
    "<layer image=\"\"><item x=\"5\" y=\"5\"/></layer>"
    "<layer image=\"head.png\"><item x=\"12.5\" y=\"10\" rotation=\"-15\" depth=\"2\" scaleX=\"0.5\" scaleY=\"2\""
    " alpha=\"127.9\" anchorX=\"0\" anchorY=\"1\"/></layer>"
    "<other image=\"hat &amp; feather.png\"><item x=\"1\" y=\"-3\" rotation=\"0\" depth=\"3\" scaleX=\"1\" scaleY=\"1\""
    " alpha=\"255\" anchorX=\"0.5\" anchorY=\"0.5\"/></other>"
    "<layer image=\"nohat.png\"/>"
    "<layer image=\"shadow.png\"><item x=\"0\" y=\"40\" rotation=\"0\" depth=\"0\" scaleX=\"1\" scaleY=\"1\""
    " alpha=\"100\" anchorX=\"0.5\" anchorY=\"0.5\"/></layer>"
    "</items>";

// Starts from a fresh layout on each call, so nothing from an earlier text can leak into a later
// check. A rejected text shows through the loaded flag of the result.
LayeredLayout parse(const std::string& text)
{
    LayeredLayout layout;
    parseLayeredLayout(text.data(), text.size(), layout);
    return layout;
}

// Keeps order and duplicates, so a comparison fails on a swapped or repeated layer too.
std::vector<std::string> images(const std::vector<LayoutLayer>& layers)
{
    std::vector<std::string> names;
    for (const LayoutLayer& layer : layers)
        names.push_back(layer.image);
    return names;
}

} // namespace

TEST(LayeredLayout, ReadsEveryAttributeAndNegatesY)
{
    LayeredLayout layout = parse(kPortrait);
    ASSERT_TRUE(layout.loaded);
    EXPECT_TRUE(layout.hasDescription);
    EXPECT_EQ(layout.description, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 3}));
    // Six elements go in and five layers come out. The one with an empty image leaves no gap, so
    // head.png moves up to index 1. This is an ASSERT because the checks below index into the
    // list.
    ASSERT_EQ(images(layout.layers),
              (std::vector<std::string>{"frame.png", "head.png", "hat & feather.png", "nohat.png", "shadow.png"}))
        << "empty images are skipped; siblings of any name are layers; entities are decoded";
    const LayoutPlacement& head = layout.layers[1].placement;
    EXPECT_FLOAT_EQ(head.x, 12.5f);
    // The sign of y flips on reading: 10 in the text becomes -10 here, and the hat's -3 becomes 3
    // further down.
    EXPECT_FLOAT_EQ(head.y, -10.0f);
    EXPECT_FLOAT_EQ(head.rotation, -15.0f);
    EXPECT_EQ(head.depth, 2);
    EXPECT_FLOAT_EQ(head.scaleX, 0.5f);
    EXPECT_FLOAT_EQ(head.scaleY, 2.0f);
    // Alpha keeps its fraction; reading it as a whole number would give 127.
    EXPECT_FLOAT_EQ(head.alpha, 127.9f);
    EXPECT_FLOAT_EQ(head.anchorX, 0.0f);
    EXPECT_FLOAT_EQ(head.anchorY, 1.0f);
    EXPECT_FLOAT_EQ(layout.layers[2].placement.y, 3.0f);
    // nohat.png has no item child. The layer stays in the list, and this flag tells it from one
    // placed at the origin.
    EXPECT_FALSE(layout.layers[3].hasItem);
}

TEST(LayeredLayout, ReadersTakeTheirLayers)
{
    LayeredLayout layout = parse(kPortrait);
    // nohat.png drops out here because it has no item; the other four keep their order.
    EXPECT_EQ(images(placedLayers(layout)),
              (std::vector<std::string>{"frame.png", "head.png", "hat & feather.png", "shadow.png"}));
    EXPECT_EQ(images(portraitLayers(layout)), (std::vector<std::string>{"head.png", "hat & feather.png"}))
        << "the portrait leaves out the frame and the shadow";

    // The first item has one attribute and the second has none, yet both layers count as placed:
    // the element itself decides. With just two placed layers, nothing is left for the portrait.
    LayeredLayout two = parse("<items><layer image=\"a\"><item x=\"1\"/></layer><layer image=\"b\"><item/></layer></items>");
    EXPECT_EQ(placedLayers(two).size(), 2u);
    EXPECT_TRUE(portraitLayers(two).empty());

    std::vector<CustomizationLayer> wardrobe;
    appendCustomizationLayers(wardrobe, layout);
    ASSERT_EQ(wardrobe.size(), 5u) << "the wardrobe keeps a layer without item, at the neutral placement";
    EXPECT_EQ(wardrobe[1].image, "head.png");
    EXPECT_FLOAT_EQ(wardrobe[1].y, -10.0f);
    EXPECT_EQ(wardrobe[1].depth, 2);
    // Index 3 is nohat.png. Its neutral scale is 1 and its alpha 255; zeros would make the layer
    // invisible.
    EXPECT_FLOAT_EQ(wardrobe[3].scaleX, 1.0f);
    EXPECT_FLOAT_EQ(wardrobe[3].alpha, 255.0f);
}

TEST(LayeredLayout, BadDocumentsGiveNothing)
{
    // In order: no text, a tag cut short, a wrong root name, a declaration without a root, and a
    // layer that is never closed. The last one has a readable layer before the error, which must
    // not be left in the result.
    const char* bad[] = {"", "<items", "<notitems><layer image=\"a\"/></notitems>", "<?xml version=\"1.0\"?>",
                         "<items><layer image=\"a\"></items>"};
    for (const char* text : bad) {
        LayeredLayout layout = parse(text);
        EXPECT_FALSE(layout.loaded) << text;
        EXPECT_TRUE(layout.layers.empty()) << text;
    }
    // An empty field and one that is not a number both read as 0 and still hold their place, so 7
    // stays at index 3. The list is then filled with zeros up to 12 entries.
    LayeredLayout shortDescription = parse("<items description=\"4,,x,7\"/>");
    EXPECT_EQ(shortDescription.description, (std::vector<int>{4, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0}));
    LayeredLayout noDescription = parse("<items/>");
    EXPECT_TRUE(noDescription.loaded);
    // The numbers are there even without the attribute, so this flag is what tells a missing
    // description from one made of zeros.
    EXPECT_FALSE(noDescription.hasDescription);
    EXPECT_EQ(noDescription.description.size(), 12u);
}

TEST(LayeredLayout, ReadsFilesThroughTheBundle)
{
    det::test::TempDir bundle;
    bundle.write("suspects_definitions/npc_164.xml", kPortrait);
    bundle.write("suspects_definitions/detective_01.xml", "<items><layer image=\"glowa_01.png\"><item x=\"3\" y=\"4\" depth=\"5\"/></layer></items>");
    // The resolver captures the directory object by reference, so it has to be removed before this
    // test returns.
    setGameResourceResolver([&](const std::string& name) { return bundle.path() + "/" + name; });

    const std::string path = layoutPathInFolder("suspects_definitions", "npc_164.xml");
    EXPECT_EQ(path, bundle.path() + "/suspects_definitions/npc_164.xml");
    LayeredLayout layout;
    EXPECT_TRUE(readLayeredLayout("suspects_definitions/npc_164.xml", layout));
    EXPECT_EQ(layout.layers.size(), 5u);

    // One default layer is in the list beforehand, so a reader that replaced the contents would
    // leave 1 entry instead of 2.
    std::vector<CustomizationLayer> layers{CustomizationLayer{}};
    readCustomizationLayers(layers, "suspects_definitions/detective_01.xml");
    ASSERT_EQ(layers.size(), 2u) << "appends to what the item holds";
    EXPECT_EQ(layers[1].image, "glowa_01.png");
    EXPECT_FLOAT_EQ(layers[1].y, -4.0f);

    readCustomizationLayers(layers, "missing.xml");
    readCustomizationLayers(layers, "");
    EXPECT_EQ(layers.size(), 2u);
    // The layout still holds the portrait from the successful read above; a failed read has to
    // take the loaded flag back.
    EXPECT_FALSE(readLayeredLayout("missing.xml", layout));
    EXPECT_FALSE(layout.loaded);

    det::test::writeFuzzSeed("fuzz_layout", "portrait.xml", kPortrait);
    det::test::writeFuzzSeed("fuzz_layout", "detective.xml", det::test::readFile(bundle.path() + "/suspects_definitions/detective_01.xml"));
    setGameResourceResolver(nullptr);
}
