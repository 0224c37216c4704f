// The launch routine's design resolution: tablet-sized views lay out in 1024x768, others in
// their own pixel size.
#include "app/DesignResolution.h"

#include <gtest/gtest.h>

namespace {

TEST(DesignResolution, TabletSidesGive1024x768AndOtherViewsKeepTheirSize) {
    struct Case {
        float w, h, dw, dh;
    };
    const Case cases[] = {
        {2048, 1536, 1024, 768}, {1024, 768, 1024, 768}, {768, 1024, 1024, 768}, {1536, 2048, 1024, 768},
        {1024, 600, 1024, 768},  {1136, 640, 1136, 640}, {960, 640, 960, 640},   {1280, 720, 1280, 720},
        {1023, 767, 1023, 767},
    };
    for (const Case& c : cases) {
        const engine::CCSize2D d = app::designResolutionForFrame({c.w, c.h});
        EXPECT_FLOAT_EQ(d.width, c.dw) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(d.height, c.dh) << c.w << "x" << c.h;
    }
}

} // namespace
