// The dimming strips around tutorial windows: columns between the windows' edges, dimmed below and above each
// window that overlaps them; the frames lie outside the windows.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/CCLayer.h"
#include "game/ui/LayerWithWindows.h"
#include "tests/game/ui/ScreenFixture.h"

using namespace engine;

namespace {

struct StripCase {
    const char* name;
    std::vector<CCRect2D> windows;
    std::vector<CCRect2D> strips;
};

CCRect2D r(float x, float y, float w, float h)
{
    return CCRect2D(CCPoint2D(x, y), CCSize2D(w, h));
}

bool same(const CCRect2D& a, const CCRect2D& b)
{
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
           a.size.height == b.size.height;
}

} // namespace

TEST(LayerWithWindows, StripsDimEverythingButTheWindows)
{
    const StripCase cases[] = {
        {"no window", {}, {r(0, 0, 100, 50)}},
        {"one in the middle", {r(40, 10, 20, 10)}, {r(0, 0, 40, 50), r(40, 0, 20, 10), r(40, 20, 20, 30), r(60, 0, 40, 50)}},
        {"touching the right edge", {r(80, 0, 20, 50)}, {r(0, 0, 80, 50)}},
        {"side by side", {r(10, 10, 10, 10), r(30, 30, 10, 10)},
         {r(0, 0, 10, 50), r(10, 0, 10, 10), r(10, 20, 10, 30), r(20, 0, 10, 50), r(30, 0, 10, 30), r(30, 40, 10, 10),
          r(40, 0, 60, 50)}},
        // The inner window's top is lower than the outer one's: the outer window stays clear.
        {"overlapping in one column", {r(10, 0, 20, 40), r(10, 10, 20, 10)},
         {r(0, 0, 10, 50), r(10, 40, 20, 10), r(30, 0, 70, 50)}},
    };
    for (const StripCase& c : cases) {
        const std::vector<CCRect2D> strips = LayerWithWindows::dimmingRects(c.windows, 100, 50);
        ASSERT_EQ(strips.size(), c.strips.size()) << c.name;
        for (size_t i = 0; i < strips.size(); ++i)
            EXPECT_TRUE(same(strips[i], c.strips[i])) << c.name << " strip " << i;
    }
}

class LayerWithWindowsScreen : public screen_test::ScreenTest {};

TEST_F(LayerWithWindowsScreen, FramesSitOutsideTheWindowAndTouchesPassThrough)
{
    LayerWithWindows* layer = LayerWithWindows::createWithWindow(r(100, 100, 50, 40));
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->isTouchEnabled());
    // Four frame strips and three columns' dimming (below and above in the middle one): seven strips.
    EXPECT_EQ(layer->childCount(), 4u + 4u);
}
