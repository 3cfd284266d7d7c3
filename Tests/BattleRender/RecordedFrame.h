// A drawn picture against its recorded frame, Tests/Data/Frames/NAME.png, within ImageCompare's tolerance;
// a mismatch writes NAME.actual.png under the test's temporary folder. TORKA_RECORD_FRAMES=1 writes the
// picture as the recorded frame first.
#pragma once

#include "Battle/ProjectFiles.h"

#include "Host/AssetTypes.h"
#include "Host/ImageCompare.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Torka::Test {

inline void ExpectRecordedFrame(const Host::Texture& picture, const std::string& name)
{
    const std::filesystem::path recorded = kTraceDir / "Frames" / (name + ".png");
    if (std::getenv("TORKA_RECORD_FRAMES") != nullptr)
        Host::WritePng(recorded.string(), picture);
    const auto result = Host::ImageCompare::CompareAndReport(
        Host::ReadPng(recorded.string()), picture,
        std::filesystem::path(::testing::TempDir()) / "torka-frames", name);
    EXPECT_TRUE(result.match) << name << ": " << result.message;
}

}  // namespace Torka::Test
