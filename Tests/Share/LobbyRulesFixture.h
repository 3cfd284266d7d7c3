// The project's tables as a client holds them, a game clock fixed at Friday 2024-03-01 12:00 UTC that
// tests move by hand, and the per-thread generator seeded.
#pragma once

#include "Battle/ProjectFiles.h"
#include "Externals/OstrelLib/DateTime.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

#include <memory>

namespace Torka::Test {

class LobbyRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data = DatasheetCook::LoadGameData(kDataDir);
        SetGameData(data);
        clock = std::make_shared<OstrelLib::LFixedTimeSource>(OstrelLib::DateTime(2024, 3, 1, 12, 0, 0));
        OstrelLib::LDateTime::SetTimeSource(clock);
        OstrelLib::LRandom::Seed(5, 9);
    }
    void TearDown() override
    {
        SetGameData(nullptr);
        OstrelLib::LDateTime::SetTimeSource(nullptr);
    }
    void SetNow(const OstrelLib::DateTime& utc) { clock->SetUtcNow(utc); }
    void Advance(int64_t seconds) { clock->Advance(seconds * OstrelLib::DateTime::TicksPerSecond); }
    static int32_t Now() { return OstrelLib::LDateTime::Now(); }

    std::shared_ptr<TorkaGameData> data;
    std::shared_ptr<OstrelLib::LFixedTimeSource> clock;
};

}  // namespace Torka::Test
