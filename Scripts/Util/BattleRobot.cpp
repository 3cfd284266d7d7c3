#include "Scripts/Util/BattleRobot.h"

#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/CardDeckInst.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Room/ClientBattleRoom.h"
#include "Scripts/Room/PacketManager.h"
#include "Scripts/Share/ZetagoAI.h"

namespace Torka {

BattleRobot::BattleRobot(ClientBattleRoom& room) : mRoom(room), mRoomLife(room.weak_from_this())
{
    room.SetBeforeTick([this](int32_t tick) { BeforeTick(tick); });
    // The AI watches the room's machine: it goes before the machine does.
    room.SetOnClear([this] {
        mAI.reset();
        mUseAI = false;
    });
}

BattleRobot::~BattleRobot()
{
    if (mRoomLife.expired())
        return;
    mRoom.SetBeforeTick({});
    mRoom.SetOnClear({});
    if (PacketManager* packets = mRoom.Packets())
        packets->SetOnGiveUp({});
}

std::unique_ptr<BattleRobot> BattleRobot::WithAI(ClientBattleRoom& room)
{
    std::unique_ptr<BattleRobot> robot(new BattleRobot(room));
    robot->mUseAI = true;
    room.Packets()->SetOnGiveUp([r = robot.get()](const CmdData&) {
        if (r->mAI)
            r->mAI->ClearPendingItem();
    });
    return robot;
}

std::unique_ptr<BattleRobot> BattleRobot::WithScript(ClientBattleRoom& room, const HeadlessMatch& match)
{
    std::unique_ptr<BattleRobot> robot(new BattleRobot(room));
    const int32_t me = room.Player() ? room.Player()->Index() : -1;
    for (const HeadlessMatch::Command& command : match.Commands)
        if (command.Cmd.PlayerIndex == me)
            robot->mScript.push_back(command);
    return robot;
}

void BattleRobot::BeforeTick(int32_t tick)
{
    if (mUseAI) {
        // Made once the battle runs, as the local simulator makes its AIs. The player is not marked as
        // an AI: the other clients could not know it, and the mark changes the simulation.
        if (!mAI)
            mAI = std::make_unique<ZetagoAI>(mRoom.RoomId(), mRoom.Packets(), mRoom.BM(), mRoom.Player());
        mAI->Tick(tick);
        return;
    }
    IssueScript(tick);
}

void BattleRobot::IssueScript(int32_t tick)
{
    // A command of issue tick T goes out while the machine stands at T.
    const int32_t now = tick - 1;
    while (mNext < mScript.size() && mScript[mNext].Tick <= now) {
        const HeadlessMatch::Command& command = mScript[mNext++];
        CmdData cmd = command.Cmd;
        if (!command.CardId.empty()) {
            const BattlePlayer* player = mRoom.Player();
            const int32_t position = player ? player->CardDeck().GetHandPosition(command.CardId) : -1;
            if (position < 0) {
                ++mSkipped;
                continue;
            }
            cmd.ItemIndex = position;
        }
        // A marked actor is not looked up here: the script's commands go out unmarked.
        mRoom.Packets()->SendCmdPacket(cmd.IsSkill, cmd.ItemIndex, cmd.TargetPos, nullptr, cmd.EntranceIndex,
                                       cmd.Dir, cmd.ExtData);
    }
}

}  // namespace Torka
