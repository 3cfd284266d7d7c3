// The lobby presence room (static room 6): keeps the player visible to friends while the lobby is shown
// (a C_Ping at the first heartbeat, then once more than 30 s have passed, and at each network switch,
// only while the account has a friend; C_Leave when the lobby goes), and takes the lobby server's pushes:
// friend requests, accepted requests and battle invitations. Received invitations are stored for the
// friend tab, which takes them into its slots through GetInvitations. Main thread only.
#pragma once

#include "Externals/OstrelLib/LEvent.h"
#include "Scripts/Room/IClientRoom.h"
#include "Scripts/Room/LobbyScreens.h"
#include "Scripts/Share/SystemRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Torka {

class ClientLobbyRoom : public IClientRoom
{
public:
    using LobbyCmd = Torka::LobbyCmd;
    // Seconds after which the next heartbeat sends presence again.
    static constexpr int32_t StatusInterval = 30;

    // The social screens the pushes refresh (none: no screen exists).
    static void SetScreens(std::shared_ptr<ISocialScreens> screens);
    static ISocialScreens* Screens();

    explicit ClientLobbyRoom(RoomSocket socket) : mSocket(std::move(socket)) {}
    ~ClientLobbyRoom() override;

    int32_t RoomId() const override { return StaticRoomId::Lobby; }
    void OnPacketReceived(OstrelLib::LBufferStream& stream) override;
    void Update() override {}
    // Null once the hub's socket is gone.
    ClientSocket* Socket() const { return mSocket.lock().get(); }

    // On: a network switch sends presence again. Off: that stops, and C_Leave goes out.
    void SetActive(bool active);
    void SendLeavePing();
    // The lobby's once-a-second beat (0 first).
    void OnHeartBeat(int32_t beat);

    // The valid shown invitations plus the valid stored ones (0 before the first invitation).
    int32_t CountValidInvitation() const;
    // The invitations the friend tab shows in its slots; updates kept slots' keys and takes the stored
    // invitations it hands out or finds stale.
    std::vector<FriendBattleInvitation> GetInvitations(std::vector<FriendInviteBattleItem>& shownItems);

    bool IsActive() const { return mIsActive; }
    // The stored invitations, or none before the first.
    const std::optional<std::vector<FriendBattleInvitation>>& StoredInvitations() const
    {
        return mFriendBattleInvitations;
    }

private:
    void UpdateStatus();
    void Send(LobbyCmd cmd, bool trailingByte);
    void OnReceiveRequestFriend(OstrelLib::LBufferStream& stream);
    void OnReceiveAcceptFriend(OstrelLib::LBufferStream& stream);
    void OnInvite(OstrelLib::LBufferStream& stream, bool isFriendlyBattle);

    RoomSocket mSocket;
    bool mIsActive = false;
    int32_t mLastStatusTime = 0;
    OstrelLib::LEvent<>::Token mSwitchToken = 0;
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
    std::optional<std::vector<FriendBattleInvitation>> mFriendBattleInvitations;
};

}  // namespace Torka
