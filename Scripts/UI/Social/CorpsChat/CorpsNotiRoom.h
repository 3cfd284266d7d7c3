// The corps notification channel: keeps the client present in its corps' sub-room of the notification
// hub (room 2, named after the corps id) and hands the server's pushes to the corps chat. It only sends
// pings, session checks and a leave notice; every packet is u16 2, the corps id as a string, the account
// id in 10 bytes, the i8 command, the u16 room code last handed out (0 before) and the command's body
// (C_Ping: i8 0; C_Leave: nothing; C_SessionCheck: i32 the end of the current faction's pass, 0 without
// one). Sending never fails visibly. Main thread only.
#pragma once

#include "Externals/OstrelLib/LEvent.h"
#include "Scripts/Room/ClientNotiRoom.h"
#include "Scripts/Share/Corps.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Torka {

class CorpsNotiRoom : public IClientNotiRoom, public std::enable_shared_from_this<CorpsNotiRoom>
{
public:
    // Where the pushes go (the corps chat content); an empty function drops its push.
    struct Pushes
    {
        std::function<void(double lastChatTime, const CorpsChatItem& item)> OnChatMessage;
        std::function<void(double chatTime)> OnChatTime;
        std::function<void(double supportTime)> OnSupportTime;
        std::function<void(double chatTime, int32_t viewCount)> OnReplayViewCount;
    };
    // The end second of the current faction's pass, 0 without one (or with one expired).
    using PassEnd = std::function<int32_t()>;

    // The room hub's notification room, whose socket the channel sends through; asked at each use, since
    // the hub may go before the channel (none: nothing is sent or registered).
    using HubSource = std::function<ClientNotiRoom*()>;

    CorpsNotiRoom(std::string corpsId, HubSource hub, Pushes pushes, PassEnd passEnd);
    ~CorpsNotiRoom() override;
    CorpsNotiRoom(const CorpsNotiRoom&) = delete;
    CorpsNotiRoom& operator=(const CorpsNotiRoom&) = delete;

    const std::string& RoomId() const override { return mRoomId; }
    void SetRoomId(std::string roomId) override { mRoomId = std::move(roomId); }
    void OnPacketReceived(NotiCmd cmd, OstrelLib::LBufferStream& stream) override;
    void Update() override {}

    // Registers with the hub (replacing a room of the same name), pings, and pings again at every
    // network switch.
    void Enter();
    // Stops the network-switch pings, sends C_Leave and leaves the hub.
    void Exit();
    // The lobby's once-a-second beat (0 first): a ping at beat 0 or more than 30 s after the last one, a
    // session check more than 600 s after the last one (so at the first beat after entering).
    void OnHeartBeat(int32_t beat);
    void UpdateStatus();
    void UpdateLoginTime();

    uint16_t Secret() const { return mSecret; }

private:
    void Send(NotiCmd cmd, const std::function<void(OstrelLib::LBufferStream&)>& body);
    void OnGetSecret(OstrelLib::LBufferStream& stream);
    void OnChatMessage(OstrelLib::LBufferStream& stream);

    std::string mRoomId;
    HubSource mHub;
    ClientNotiRoom* Hub() const { return mHub ? mHub() : nullptr; }
    Pushes mPushes;
    PassEnd mPassEnd;
    uint16_t mSecret = 0;
    int32_t mLastStatusTime = 0;
    int32_t mLastLoginTime = 0;
    OstrelLib::LEvent<>::Token mSwitchToken = 0;
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};

}  // namespace Torka
