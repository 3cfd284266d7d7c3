// The lobby as the system's tests need it: the heartbeat raised by hand and the faction set by hand.
#pragma once

#include "Scripts/System/LobbyShell.h"

#include <cstdint>

namespace TorkaTest {

class FakeLobbyUI final : public Torka::ILobbyUI
{
public:
    OstrelLib::LEvent<int32_t>& OnHeartBeat() override { return mOnHeartBeat; }
    // Raises the next heartbeat, numbered as the lobby's routine numbers them: 0 first.
    void HeartBeat() { mOnHeartBeat.Raise(mBeat++); }
    int32_t Beat() const { return mBeat; }

    Torka::Faction CurrentFaction() const override { return mCurrentFaction; }
    void SetCurrentFaction(Torka::Faction faction) { mCurrentFaction = faction; }
    void OnResetAccount() override { mCurrentFaction = Torka::Faction::none; }
    bool ServerDownNotified() const override { return mServerDownNotified; }
    void SetServerDownNotified(bool notified) override { mServerDownNotified = notified; }

private:
    OstrelLib::LEvent<int32_t> mOnHeartBeat;
    int32_t mBeat = 0;
    Torka::Faction mCurrentFaction = Torka::Faction::none;
    bool mServerDownNotified = false;
};

}  // namespace TorkaTest
