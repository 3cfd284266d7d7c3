// Compares a drawn image with a recorded one: it matches when the sizes agree and at least `minShare`
// of the pixels have every channel within `tolerance` of the recorded value. On a mismatch the actual
// image and a difference image (each pixel's largest channel difference, scaled up, in red over a grey
// copy of the recorded image) are written into the given folder as NAME.actual.png and NAME.diff.png.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "Host/AssetTypes.h"

namespace Host {

struct ImageCompareResult
{
    bool match = false;
    double share = 0;  // share of the pixels within the tolerance
    std::string message;
};

class ImageCompare
{
public:
    ImageCompare() = delete;
    static ImageCompareResult Compare(const Texture& expected, const Texture& actual, int32_t tolerance = 8,
                                      double minShare = 0.995);
    // Compare, and on a mismatch write the two images into outDir (created when missing).
    static ImageCompareResult CompareAndReport(const Texture& expected, const Texture& actual,
                                               const std::filesystem::path& outDir, const std::string& name,
                                               int32_t tolerance = 8, double minShare = 0.995);
};

}  // namespace Host
