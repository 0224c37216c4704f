// The 2,000-sprite field of the render benchmark, shared by the benchmarks that compare against its frame: movers
// bouncing in a 1024x768 window and a sheet of 16 soft-edged 64x64 discs ("f0.png" to "f15.png"); and the runs'
// common frame: repetitions interleaved, medians kept for the printed ratio.
#pragma once
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/render/CCFileUtils.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTextureCache.h"
#include "support/HeadlessGL.h"
#include "support/TestFiles.h"

namespace bench {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSprites = 2000;
constexpr int kSide = 64;
constexpr int kFramesPerRow = 4;  // a 256x256 sheet of 16 frames

struct Mover {
    float x, y, vx, vy;
    int frame;
    void step() {
        x += vx;
        y += vy;
        if (x < 0 || x > kWidth) vx = -vx;
        if (y < 0 || y > kHeight) vy = -vy;
    }
};

inline std::vector<Mover> startingMovers() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> px(0, kWidth), py(0, kHeight), v(-3, 3);
    std::vector<Mover> movers(kSprites);
    for (int i = 0; i < kSprites; ++i) movers[i] = Mover{px(random), py(random), v(random), v(random), i % 16};
    return movers;
}

// Writes the sheet into the folder, makes it the bundle root, loads its frames; the sheet's texture.
inline engine::CCTexture2D* loadDiscSheet(det::test::TempDir& bundle) {
    const int size = kSide * kFramesPerRow;
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    std::string frames;
    for (int f = 0; f < 16; ++f) {
        const int fx = (f % kFramesPerRow) * kSide, fy = (f / kFramesPerRow) * kSide;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const float d = std::hypot(x - 31.5f, y - 31.5f) / 32.0f;
                uint8_t* p = &rgba[(static_cast<size_t>(fy + y) * size + fx + x) * 4];
                p[0] = static_cast<uint8_t>(40 + f * 13);
                p[1] = static_cast<uint8_t>(200 - f * 9);
                p[2] = static_cast<uint8_t>(90 + f * 7);
                p[3] = static_cast<uint8_t>(d >= 1 ? 0 : 255 * (1 - d * d));
            }
        frames += "<key>f" + std::to_string(f) + ".png</key><dict><key>frame</key><string>{{" + std::to_string(fx) + "," +
                  std::to_string(fy) + "},{64,64}}</string><key>sourceSize</key><string>{64,64}</string></dict>";
    }
    det::test::writePng(bundle.path() + "/bench.png", size, size, rgba);
    bundle.write("bench.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
                                    "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                                    "</dict></dict></plist>");
    engine::CCFileUtils::setBundleRoot(bundle.path());
    engine::CCSpriteFrameCache::instance()->addFramesFromFile("bench.plist");
    return engine::CCTextureCache::instance()->loadTexture("bench.png");
}

// Keeps the median frame time of each benchmark to print the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.aggregate_name == "median") medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

// Repetitions of the benchmarks run interleaved, so a change of machine load favours none of them.
inline void initialiseInterleaved(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
}

} // namespace bench
