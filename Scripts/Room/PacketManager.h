// The datagram layer of the online battle room, and the battle's input (Torka.BattleInput): it writes
// every battle datagram's header (u16 room id, u16 secret, u16 player index or issue number), stamps each
// own command with an issue number and keeps it until the relay has passed it back, queues every
// relayed command for the tick all clients run it at, asks for late frames and sends the state-hash ping.
#pragma once

#include "Externals/OstrelLib/LBitArray.h"
#include "Externals/OstrelLib/LSortedList.h"
#include "Scripts/Battle/IBattleUserInput.h"
#include "Scripts/Room/IClientRoom.h"
#include "Scripts/Share/BattleCmd.h"
#include "Scripts/Share/CmdData.h"
#include "Scripts/System/ClientSocket.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace Torka {

class BattleMachine;
class ClientBattleRoom;
class ClientWatchRoom;

class PacketManager : public IBattleUserInput
{
public:
    static constexpr int32_t InitialFrameBits = 1000;

    PacketManager(ClientBattleRoom* battleRoom, RoomSocket socket, BattleMachine& bm, uint16_t secret,
                  int32_t playerIndex);
    // A spectator's: secret 0, no own commands, no client delay on late frames.
    PacketManager(ClientWatchRoom* watchRoom, RoomSocket socket, BattleMachine& bm, int32_t playerIndex);

    // The send stream aimed at the battle server with the header (room id, secret, player index) written;
    // null once the hub's socket is gone (nothing is sent then).
    ClientSocket::AutoSendStream* GetCmdWriter();
    // The same with an issue number in the player's place; 0 assigns a new one: send tick = the machine's
    // tick when above the last one, else the last + 1.
    ClientSocket::AutoSendStream* GetIssueCmdWriter(int32_t& issueNum);

    // IBattleUserInput
    void UseCard(int32_t deckIndex, OstrelLib::DVector2 pos, OstrelLib::fixangle dir, ActorComp* markActor,
                 int32_t entranceIndex, int32_t extData) override;
    void UseSkill(int32_t deckIndex, OstrelLib::DVector2 pos, OstrelLib::fixangle dir, ActorComp* markActor,
                  int32_t entranceIndex) override;
    void SendEmoticon(int32_t emoticon) override;

    void SendCmdPacket(bool skill, int32_t itemIndex, OstrelLib::DVector2 pos, ActorComp* markActor,
                       int32_t entranceIndex, OstrelLib::fixangle dir, int32_t extData);
    // One C_Command with this issue number (0: a new one); the number used.
    int32_t SendCmdPacket(int32_t issueNum, const CmdData& cmd);
    // C_ReadyToPlay with the local time; a spectator's names its account (10 ASCII bytes) first.
    void SendReadyToPlay(int32_t localNow);
    void SendTeamPreview(int32_t packedCmd, int32_t unitIndex, OstrelLib::DVector2 pos);

    // An S_Frame body: frames first to last received; each record queued for its tick unless its frame
    // came in an earlier datagram or it is too old.
    void ReceiveFrames(OstrelLib::LBufferStream& stream);
    void OnDispatchFrame(bool success, int32_t frameNum, int32_t issueNum);
    // Once per frame: resends own commands two to six frames old, gives up older ones.
    void ResendCmdPackets();
    // Once per tick value, at a frame's fourth tick: asks for the first missing frame when it is late.
    void RequestNextFrame(int32_t nowTick, bool isWatching);
    // At most one ping per PingTick ticks, none before the first hash.
    void SendPing(int32_t nowTick, int32_t hashTick, int32_t hashValue);
    // Ticks below 10 need no frame; tick t needs frame t / 5 - 2.
    bool CheckFrameAvailable(int32_t tick) const;
    // The commands queued for `tick`, in queue order (one reused list; the queue keeps them).
    const std::vector<CmdData>& GetCommand(int32_t tick);

    int32_t ReceivedLastFrame() const { return mReceivedLastFrame; }
    const tsl::ordered_map<int32_t, CmdData>& SentPackets() const { return mSentPackets; }
    int32_t FrameBitCount() const { return mReceivedFrames.Count(); }
    // Called with each own command given up (after the HUD is told).
    void SetOnGiveUp(std::function<void(const CmdData&)> onGiveUp) { mOnGiveUp = std::move(onGiveUp); }
    // Counters for the tests and the client's report.
    int32_t FrameRequests() const { return mFrameRequests; }
    int32_t Resends() const { return mResends; }
    int32_t GiveUps() const { return mGiveUps; }

private:
    void WriteHeader(ClientSocket::AutoSendStream& writer, uint16_t third);
    const OstrelLib::IPEndPoint& ServerAddr() const;
    void Log(const std::string& text);
    static int64_t FrameCounter();

    ClientBattleRoom* mBattleRoom;
    ClientWatchRoom* mWatchRoom = nullptr;
    RoomSocket mSocket;
    BattleMachine& mBM;
    uint16_t mSecret;
    int32_t mPlayerIndex;
    int32_t mLastSendTick = 0;
    int32_t mPingSentTick = 0;
    int32_t mRequestResendTick = 0;
    int32_t mCmdResendFrame = -1;
    OstrelLib::LSortedList<int32_t, CmdData> mQueuedCommands;
    std::vector<CmdData> mTempCmds;
    OstrelLib::LBitArray mReceivedFrames{InitialFrameBits};
    int32_t mReceivedLastFrame = -1;
    tsl::ordered_map<int32_t, CmdData> mSentPackets;
    std::function<void(const CmdData&)> mOnGiveUp;
    int32_t mFrameRequests = 0;
    int32_t mResends = 0;
    int32_t mGiveUps = 0;
};

}  // namespace Torka
