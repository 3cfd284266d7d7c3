/*
 * Own commands go out through SendCmdPacket and are kept in mSentPackets under their issue number
 * until ReceiveFrames sees them come back from the relay or ResendCmdPackets gives them up.
 * ReceiveFrames also fills the command queue and the bit set of received frames. From these,
 * CheckFrameAvailable tells whether a tick may run, GetCommand hands over its commands, and
 * RequestNextFrame decides whether to ask for a frame again. mReceivedLastFrame, the end of the
 * unbroken run of frames from 0, drives both the resends and the requests. Senders write nothing
 * when the socket is gone.
 */
#include "Scripts/Room/PacketManager.h"

#include "Host/World.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Room/ClientBattleRoom.h"
#include "Scripts/Room/ClientWatchRoom.h"
#include "Scripts/Room/HudUI.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/NetworkConst.h"
#include "Scripts/System/Torka.h"

#include <fmt/format.h>

namespace Torka {

PacketManager::PacketManager(ClientBattleRoom* battleRoom, RoomSocket socket, BattleMachine& bm,
                             uint16_t secret, int32_t playerIndex)
    : mBattleRoom(battleRoom), mSocket(std::move(socket)), mBM(bm), mSecret(secret), mPlayerIndex(playerIndex)
{
    mTempCmds.reserve(4);
}

// With mBattleRoom null, UseCard, UseSkill and SendEmoticon do nothing for a spectator; the other
// senders work for both kinds of room.
PacketManager::PacketManager(ClientWatchRoom* watchRoom, RoomSocket socket, BattleMachine& bm,
                             int32_t playerIndex)
    : mBattleRoom(nullptr), mWatchRoom(watchRoom), mSocket(std::move(socket)), mBM(bm), mSecret(0),
      mPlayerIndex(playerIndex)
{
    mTempCmds.reserve(4);
}

const OstrelLib::IPEndPoint& PacketManager::ServerAddr() const
{
    // The watch room is asked first, and the battle room is used without a null check, so one of
    // the two must be set before anything is sent.
    return mWatchRoom ? mWatchRoom->ServerAddr() : mBattleRoom->ServerAddr();
}

int64_t PacketManager::FrameCounter()
{
    try {
        return Host::World::Current().FrameCount();
    } catch (const std::exception&) {
        return 0;  // no world: headless tests of the packets alone
    }
}

void PacketManager::Log(const std::string& text)
{
    mBM.LogInput("{}", text);
}

void PacketManager::WriteHeader(ClientSocket::AutoSendStream& writer, uint16_t third)
{
    const int32_t roomId = mWatchRoom ? mWatchRoom->RoomId() : mBattleRoom ? mBattleRoom->RoomId() : 0;
    // The header has 16 bits for each of its three fields, so a larger room id goes out as its low
    // 16 bits.
    writer.WriteUInt16(static_cast<uint16_t>(roomId));
    writer.WriteUInt16(mSecret);
    writer.WriteUInt16(third);
}

ClientSocket::AutoSendStream* PacketManager::GetCmdWriter()
{
    const std::shared_ptr<ClientSocket> socket = mSocket.lock();
    if (!socket)
        return nullptr;
    auto& writer = socket->GetSender(ServerAddr());
    WriteHeader(writer, static_cast<uint16_t>(mPlayerIndex));
    return &writer;
}

ClientSocket::AutoSendStream* PacketManager::GetIssueCmdWriter(int32_t& issueNum)
{
    if (issueNum == 0) {
        const int32_t tick = mBM.CurrentTick();
        // Send ticks rise strictly, so two commands given in the same tick still get different
        // issue numbers: at tick 120 the first takes 120 and the second 121. As mLastSendTick
        // starts at 0, the first send tick is at least 1.
        const int32_t sendTick = tick > mLastSendTick ? tick : mLastSendTick + 1;
        mLastSendTick = sendTick;
        issueNum = IssueNumber::Make(sendTick, mPlayerIndex);
    }
    // The number is assigned before the socket is looked up, so the caller can file the command
    // under it even when nothing can be written.
    const std::shared_ptr<ClientSocket> socket = mSocket.lock();
    if (!socket)
        return nullptr;
    auto& writer = socket->GetSender(ServerAddr());
    WriteHeader(writer, static_cast<uint16_t>(issueNum));
    return &writer;
}

void PacketManager::UseCard(int32_t deckIndex, OstrelLib::DVector2 pos, OstrelLib::fixangle dir,
                            ActorComp* markActor, int32_t entranceIndex, int32_t extData)
{
    SendCmdPacket(false, deckIndex, pos, markActor, entranceIndex, dir, extData);
}

void PacketManager::UseSkill(int32_t deckIndex, OstrelLib::DVector2 pos, OstrelLib::fixangle dir,
                             ActorComp* markActor, int32_t entranceIndex)
{
    SendCmdPacket(true, deckIndex, pos, markActor, entranceIndex, dir, 0);
}

void PacketManager::SendEmoticon(int32_t emoticon)
{
    if (!mBattleRoom)
        return;
    ClientSocket::AutoSendStream* writer = GetCmdWriter();
    if (!writer)
        return;
    writer->WriteUInt8(static_cast<uint8_t>(BattleCmd::C_Emoticon));
    writer->WriteUInt8(mPlayerIndex);
    writer->WriteUInt8(emoticon);
    writer->Dispose();
}

void PacketManager::SendCmdPacket(bool skill, int32_t itemIndex, OstrelLib::DVector2 pos,
                                  ActorComp* markActor, int32_t entranceIndex, OstrelLib::fixangle dir,
                                  int32_t extData)
{
    if (!mBattleRoom)
        return;  // a spectator issues nothing
    CmdData cmd;
    cmd.IsSkill = skill;
    cmd.PlayerIndex = 0;  // the wire carries the player in the issue number
    cmd.ItemIndex = itemIndex;
    cmd.TargetPos = pos;
    // The mark travels as the actor's field key, with 0 standing for no mark.
    cmd.MarkActorIndex = markActor ? markActor->FieldKey : 0;
    cmd.EntranceIndex = entranceIndex;
    cmd.Dir = dir;
    cmd.ExtData = extData;
    const int32_t issueNum = SendCmdPacket(0, cmd);
    // Kept whether or not a writer was available; ResendCmdPackets takes the command from here
    // once newer frames have arrived.
    mSentPackets.insert_or_assign(issueNum, cmd);
    const int32_t sendTick = IssueNumber::SendTick(issueNum);
    IHudUI* hud = Hud();
    Log(fmt::format("[{0}] SendCmdPacket: IssueTick={1}. Item={2}. IssueFrame={3}, RecvFrame={4}",
                    FrameCounter(), sendTick, hud ? hud->GetItemDebugName(skill, itemIndex) : std::string(),
                    sendTick / Const::TickPerFrame, mReceivedLastFrame));
}

int32_t PacketManager::SendCmdPacket(int32_t issueNum, const CmdData& cmd)
{
    ClientSocket::AutoSendStream* writer = GetIssueCmdWriter(issueNum);
    if (!writer)
        return issueNum;  // the socket is gone: the command stays kept, unsent
    writer->WriteUInt8(static_cast<uint8_t>(BattleCmd::C_Command));
    LBufferStreamExt::WriteCmdData(*writer, cmd);
    writer->Dispose();
    return issueNum;
}

void PacketManager::SendReadyToPlay(int32_t localNow)
{
    // The command code is followed by the account id for a spectator only, so the position of the
    // time in the body depends on the kind of room.
    ClientSocket::AutoSendStream* writer = GetCmdWriter();
    if (!writer)
        return;
    writer->WriteUInt8(static_cast<uint8_t>(BattleCmd::C_ReadyToPlay));
    // A spectator names its account.
    if (mWatchRoom) {
        const auto& account = Torka::GetAccount();
        LBufferStreamExt::WriteAccountId(*writer,
                                         account ? std::string_view(account->Id) : std::string_view());
    }
    writer->WriteInt(localNow);
    writer->Dispose();
}

void PacketManager::SendTeamPreview(int32_t packedCmd, int32_t unitIndex, OstrelLib::DVector2 pos)
{
    ClientSocket::AutoSendStream* writer = GetCmdWriter();
    if (!writer)
        return;
    writer->WriteUInt8(static_cast<uint8_t>(BattleCmd::C_TeamPreview));
    writer->WriteUInt8(packedCmd);
    writer->WriteInt16(static_cast<int16_t>(unitIndex));
    LBufferStreamExt::WritePos(*writer, pos);
    writer->WriteInt16(0);
    writer->Dispose();
}

void PacketManager::ReceiveFrames(OstrelLib::LBufferStream& stream)
{
    const int32_t first = stream.ReadUInt16();
    const int32_t last = stream.ReadUInt16();
    // Grown before any record is read, so a record past the old size (a client catching up late in a
    // long battle) is taken instead of failing the whole datagram and every resend of it.
    mReceivedFrames.ExpandTo(last + 10);
    while (stream.HaveData()) {
        const int32_t before = stream.Pos();
        BattleCommand::DispatchFrame(
            stream, mQueuedCommands, [this](int32_t frame) { return mReceivedFrames.SafeGet(frame); },
            [this](bool success, int32_t frame, int32_t issue) { OnDispatchFrame(success, frame, issue); });
        // A dispatch that leaves the position unchanged would repeat forever on the same bytes, so
        // it ends the loop, as does reaching the end.
        if (stream.Pos() == before || stream.Pos() >= stream.EndPos())
            break;
    }
    // Frames are marked only after all records are dispatched. One frame can hold several records,
    // and marking it at the first would make the others look like repeats. The whole range is
    // marked, so a frame without commands counts as received too; a range with last below first
    // marks nothing.
    if (last >= first)
        for (int32_t f = first; f <= last; ++f)
            mReceivedFrames.Set(f);
    // Moves over the unbroken run only. With frames 0 to 4 and 6 received it stays at 4, and when
    // 5 arrives it goes on to 6.
    while (mReceivedFrames.SafeGet(mReceivedLastFrame + 1))
        ++mReceivedLastFrame;
}

void PacketManager::OnDispatchFrame(bool success, int32_t frameNum, int32_t issueNum)
{
    // Other players' commands come through here as well; their issue numbers are not in
    // mSentPackets, so the erase changes nothing for them.
    if (success)
        mSentPackets.erase(issueNum);
    else
        Log(fmt::format("Ignore too old packet. Frame:{0}, Issue:{1}", frameNum, issueNum));
}

void PacketManager::ResendCmdPackets()
{
    // Runs once for each new value of mReceivedLastFrame. Both fields start at -1, so nothing is
    // resent before the first frame arrives, and a stalled connection does not cause a flood of
    // repeats.
    if (mReceivedLastFrame == mCmdResendFrame)
        return;
    mCmdResendFrame = mReceivedLastFrame;
    IHudUI* hud = Hud();
    std::vector<int32_t> givenUp;
    for (const auto& [issue, cmd] : mSentPackets) {
        const int32_t sendTick = IssueNumber::SendTick(issue);
        // The age is counted in received frames, not in local time. A command of send tick 52
        // belongs to frame 10; with frame 12 received its age is 2 and it is sent again, while at
        // age 1 its return may still be on the way.
        const int32_t age = mReceivedLastFrame - sendTick / Const::TickPerFrame;
        const std::string item = hud ? hud->GetItemDebugName(cmd.IsSkill, cmd.ItemIndex) : std::string();
        if (age > NetworkConst::IgnoreOldPacketFrame) {
            if (hud)
                hud->OnUseItemNetworkFail(cmd.IsSkill, cmd.ItemIndex);
            Log(fmt::format("[{0}] GiveUp CmdPacket. IssueTick:{1}, Item:{2}", FrameCounter(), sendTick,
                            item));
            // Only noted here, because erasing from the map would invalidate the loop running over
            // it.
            givenUp.push_back(issue);
        } else if (age >= 2) {
            // The issue number is not 0, so it is reused and no new one is assigned. This overload
            // does not touch mSentPackets, which keeps the loop valid.
            SendCmdPacket(issue, cmd);
            ++mResends;
            Log(fmt::format("[{0}] Resend CmdPacket. IssueTick:{1}, Item:{2}", FrameCounter(), sendTick,
                            item));
        }
    }
    for (int32_t issue : givenUp) {
        // Copied, as the erase destroys the map's entry before the callback gets the command. The
        // callback may send new commands, since this loop runs over givenUp and not over the map.
        const CmdData cmd = mSentPackets.at(issue);
        mSentPackets.erase(issue);
        ++mGiveUps;
        if (mOnGiveUp)
            mOnGiveUp(cmd);
    }
}

void PacketManager::RequestNextFrame(int32_t nowTick, bool isWatching)
{
    if (nowTick < 0 || nowTick == mRequestResendTick)
        return;
    mRequestResendTick = nowTick;
    if (nowTick % Const::TickPerFrame != 3)
        return;
    // A spectator keeps five frames in hand (the spectator room narrows this to its early states).
    const int32_t last = mReceivedLastFrame - (isWatching ? 5 : 0);
    // Asks two ticks before the frame is needed: at tick 53 the required frame is 53 / 5 - 1 = 9,
    // the one CheckFrameAvailable wants at tick 55. A spectator with frame 12 received counts as
    // having 7 and therefore asks already, for frame 13.
    const int32_t required = nowTick / Const::TickPerFrame - 1;
    if (last >= required)
        return;
    ClientSocket::AutoSendStream* writer = GetCmdWriter();
    if (!writer)
        return;
    writer->WriteUInt8(static_cast<uint8_t>(BattleCmd::C_Frame));
    writer->WriteUInt16(static_cast<uint16_t>(mReceivedLastFrame + 1));
    writer->Dispose();
    ++mFrameRequests;
    if (mBattleRoom) {
        const int32_t delay = mBattleRoom->OnFrameDelayed();
        Log(fmt::format(
            "Frame delayed. Request resend frames : {0} (requiredFrame={1}, nowTick={2}, client-delay={3})",
            mReceivedLastFrame + 1, required, nowTick, delay));
    }
}

void PacketManager::SendPing(int32_t nowTick, int32_t hashTick, int32_t hashValue)
{
    // A zero tick or hash counts as no hash yet. mPingSentTick starts at 0, so the first ping also
    // waits until PingTick ticks have passed.
    if (hashTick == 0 || hashValue == 0 || nowTick - mPingSentTick < NetworkConst::PingTick)
        return;
    mPingSentTick = nowTick;
    ClientSocket::AutoSendStream* writer = GetCmdWriter();
    if (!writer)
        return;
    writer->WriteUInt8(static_cast<uint8_t>(BattleCmd::C_Ping));
    writer->WriteInt16(static_cast<int16_t>(hashTick));
    writer->WriteInt(hashValue);
    writer->Dispose();
}

bool PacketManager::CheckFrameAvailable(int32_t tick) const
{
    if (tick < Const::CommandDelayTick)
        return true;
    // Commands run ten ticks after they are sent, so those of frame 0, ticks 0 to 4, run at ticks
    // 10 to 14. Tick 14 thus needs frame 0 and tick 15 needs frame 1.
    return mReceivedFrames.SafeGet(tick / Const::TickPerFrame - 2);
}

const std::vector<CmdData>& PacketManager::GetCommand(int32_t tick)
{
    // The next call overwrites the list, so the caller must be done with the returned reference by
    // then. An empty list means a tick without commands.
    mTempCmds.clear();
    mQueuedCommands.EqualRange(tick, mTempCmds);
    return mTempCmds;
}

}  // namespace Torka
