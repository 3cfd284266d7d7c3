// The friendly pop-up of the headless client: shows nothing, enters the room at once and remembers what
// the room told it (an opponent, the close), saying each step.
#pragma once

#include "Scripts/Room/ClientFriendlyMatchRoom.h"
#include "Scripts/Util/HeadlessClient.h"

namespace Torka {

class HeadlessFriendlyPopup : public IFriendlyMatchPopup
{
public:
    explicit HeadlessFriendlyPopup(HeadlessSay say) : mSay(std::move(say)) {}

    void Open(bool createNew, Faction faction) override;
    bool IsOpen() const override { return mOpen; }
    void Enter(int32_t enterKey) override;
    void SetEnemyInfo(const std::string& name, const std::string& corpsName, int32_t level, bool ready,
                      int32_t faction, bool pass, bool sameLevel, const std::string& battleStyle) override;
    void SetSameLevelUI(bool) override {}
    void SetEnemyReady(bool) override {}
    void ChangeEnemyFaction(int32_t, const std::string&, int32_t) override {}
    void ClearEnemyInfo() override;
    void ClearReady() override;
    void FadeOut(float) override {}
    void FadeIn() override {}
    void CloseAll() override;

    bool HasEnemy = false;
    bool Closed = false;

private:
    HeadlessSay mSay;
    bool mOpen = false;
};

}  // namespace Torka
