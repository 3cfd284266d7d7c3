/*
 * Judges two RGBA images by the share of pixels whose four channels all lie within a tolerance.
 * CompareAndReport runs the plain comparison first and touches the disk only when that fails. The
 * difference image needs equal sizes, so after a size mismatch only the actual image is written.
 */
#include "Host/ImageCompare.h"

#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

namespace Host {

ImageCompareResult ImageCompare::Compare(const Texture& expected, const Texture& actual, int32_t tolerance,
                                         double minShare)
{
    ImageCompareResult r;
    // Leaves match false and share 0. The loop below uses one index for both pixel arrays, so it
    // relies on equal sizes.
    if (expected.width != actual.width || expected.height != actual.height) {
        r.message = fmt::format("size {}x{} where {}x{} was recorded", actual.width, actual.height,
                                expected.width, expected.height);
        return r;
    }
    // Both factors are widened before multiplying, so the product is not computed in 32-bit int.
    const std::size_t count =
        static_cast<std::size_t>(expected.width) * static_cast<std::size_t>(expected.height);
    std::size_t within = 0;
    for (std::size_t i = 0; i < count; ++i) {
        bool ok = true;
        for (std::size_t c = 0; c < 4; ++c)
            ok = ok && std::abs(expected.pixels[i * 4 + c] - actual.pixels[i * 4 + c]) <= tolerance;
        within += ok ? 1 : 0;
    }
    // Two empty images count as fully alike, which also avoids 0 / 0.
    r.share = count == 0 ? 1.0 : static_cast<double>(within) / static_cast<double>(count);
    r.match = r.share >= minShare;
    r.message = fmt::format("{:.2f} % of the pixels within {} (at least {:.2f} % needed)", r.share * 100,
                            tolerance, minShare * 100);
    return r;
}

ImageCompareResult ImageCompare::CompareAndReport(const Texture& expected, const Texture& actual,
                                                  const std::filesystem::path& outDir,
                                                  const std::string& name, int32_t tolerance, double minShare)
{
    ImageCompareResult r = Compare(expected, actual, tolerance, minShare);
    if (r.match)
        return r;
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    const auto actualPath = outDir / (name + ".actual.png");
    WritePng(actualPath.string(), actual);
    if (expected.width == actual.width && expected.height == actual.height) {
        Texture diff = expected;
        for (std::size_t i = 0; i + 3 < diff.pixels.size(); i += 4) {
            int worst = 0;
            for (std::size_t c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(expected.pixels[i + c] - actual.pixels[i + c]));
            // Half the mean of the three colour channels, so at most 127, which leaves room for
            // red to stand out. A recorded (120, 90, 60) gives 270 / 6 = 45; with a largest
            // difference of 10, red becomes 45 + 40 = 85.
            const int grey = (expected.pixels[i] + expected.pixels[i + 1] + expected.pixels[i + 2]) / 6;
            diff.pixels[i] = static_cast<uint8_t>(std::min(255, grey + worst * 4));
            diff.pixels[i + 1] = static_cast<uint8_t>(grey);
            diff.pixels[i + 2] = static_cast<uint8_t>(grey);
            // Opaque throughout; a difference in alpha shows through the red channel instead.
            diff.pixels[i + 3] = 255;
        }
        WritePng((outDir / (name + ".diff.png")).string(), diff);
    }
    r.message += "; wrote " + actualPath.string();
    return r;
}

}  // namespace Host
