// A renderer that a battle driver installs through the simulator's renderer factory: it records what the
// driver set on it and the ticks that ran in skip mode, and completes its preload at once or when the
// test says.
#pragma once

#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"

#include <functional>
#include <string>
#include <vector>

namespace Torka::Test {

class DrivenRenderer : public BattleRenderer
{
public:
    void SetPlayer(BattlePlayer* player) override
    {
        calls.push_back("SetPlayer " + std::to_string(player ? player->Index() : -1));
    }
    void SetSkipMode(bool flag) override { skip = flag; }
    void SetReplayMode(bool flag) override
    {
        calls.push_back(std::string("SetReplayMode ") + (flag ? "1" : "0"));
    }
    void SetWatchingMode(bool flag) override
    {
        calls.push_back(std::string("SetWatchingMode ") + (flag ? "1" : "0"));
    }
    void Preload(std::function<void(float)> onProgress, std::function<void()> onComplete) override
    {
        calls.push_back("Preload");
        if (!holdPreload) {
            BattleRenderer::Preload(std::move(onProgress), std::move(onComplete));
            return;
        }
        onProgress(0.5f);
        complete = std::move(onComplete);
    }
    void OnBeforeTick(BattleMachine* /*machine*/, int32_t tick) override
    {
        if (skip)
            skipped.push_back(tick);
    }

    std::vector<std::string> calls;
    bool holdPreload = false;
    std::function<void()> complete;  // the held preload's completion
    bool skip = false;
    std::vector<int32_t> skipped;
};

}  // namespace Torka::Test
