/*
 * Turns received records, player commands, scripted steps and spawn requests into actions on the
 * battle. DispatchFrame only decodes a record and files it under a tick; Execute later resolves
 * the indices that a command carries into actor, entrance and player, and hands them to that
 * player's deck or skill set. A scripted step builds its own card or skill instead and calls its
 * Do directly. SpawnActor turns queued requests into squads, which mParties owns from then on.
 */
#include "Scripts/Battle/BattleCommand.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/CardDeckInst.h"
#include "Scripts/Battle/CmdrSkillInst.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Share/LBufferStreamExt.h"

#include <fmt/format.h>

#include <algorithm>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

BattleCommand::BattleCommand(BattleMachine* machine) : mBM(machine) {}

// Defined here, where ActorParty is a complete type: the header only forward-declares it, and
// destroying mParties needs its destructor.
BattleCommand::~BattleCommand() = default;

void BattleCommand::DispatchFrame(OstrelLib::LBufferStream& stream, CommandQueue& destQueue,
                                  const std::function<bool(int32_t)>& alreadyReceivedFunc,
                                  const std::function<void(bool, int32_t, int32_t)>& onResult)
{
    const int32_t frame = stream.ReadUInt16();
    const int32_t issueNum = stream.ReadUInt16();
    if (issueNum == 0) {
        stream.SetPos(stream.EndPos());
        return;
    }
    // The command is read before the duplicate test, so that a dropped record still moves the
    // stream on to the next one.
    const CmdData command = LBufferStreamExt::ReadCmdData(stream, issueNum);
    if (alreadyReceivedFunc && alreadyReceivedFunc(frame))
        return;
    // 16-bit frame numbers times 5 stay far inside 32 bits.
    const int32_t firstTick = frame * Const::TickPerFrame;
    // The issue number counts eighths of a tick. Frame 100 covers ticks 500 to 504: N = 4019 gives
    // 502 and runs at 512, while N = 4100 gives 512, is held to 504 and runs at 514.
    const int32_t tick =
        std::clamp(issueNum >> 3, firstTick, firstTick + Const::TickPerFrame - 1) + Const::CommandDelayTick;
    // One frame is 40 issue units (8 per tick, 5 ticks), so N / 40 is the frame of issue. For
    // frame 110, N = 4119 gives 102, which is 8 frames late and refused; N = 4160 gives 104,
    // exactly 6 late, and passes. An issue number ahead of its frame gives a negative difference
    // and passes too.
    if (frame - issueNum / 40 > 6) {
        if (onResult)
            onResult(false, frame, issueNum);
        return;
    }
    if (onResult)
        onResult(true, frame, issueNum);
    destQueue.Add(tick, command);
}

void BattleCommand::Execute(const std::vector<CmdData>& commands)
{
    for (const CmdData& command : commands)
        Execute(command);
    // The steps come after the commands, so a scripted card or skill meets the state that this
    // tick's commands have left.
    if (mSequences)
        ExecuteSequence(mBM->CurrentTick());
}

void BattleCommand::Execute(const CmdData& command)
{
    // Counted before any check, so commands later dropped for a missing player, card or skill are
    // included.
    ++mBM->Stat().ExecutedCommands;
    ActorComp* markActor = mBM->Field().FindFromFieldKey(command.MarkActorIndex);
    MapEntrance* entrance = mBM->MapDesign().GetEntrance(command.EntranceIndex);
    if (command.IsSkill)
        ExecuteSkill(command.PlayerIndex, command.ItemIndex, command.TargetPos, command.Dir, markActor,
                     entrance);
    else
        ExecuteCard(command.PlayerIndex, command.ItemIndex, command.TargetPos, command.Dir, markActor,
                    entrance, command.ExtData);
}

// A missing player or card ends the command without any report; once a card is found, the
// renderer, the event and the log are told of failure as well as success. The card pointer is
// taken before UseCard and used after it, so the instance must outlive that call.
void BattleCommand::ExecuteCard(int32_t playerIndex, int32_t deckIndex, const DVector2& targetPos,
                                fixangle dir, ActorComp* markActor, MapEntrance* entrance, int32_t extData)
{
    BattlePlayer* player = mBM->GetPlayer(playerIndex);
    if (!player)
        return;
    CardDeckInst* card = player->CardDeck().GetCard(deckIndex);
    if (!card)
        return;
    entrance = CheckEntranceOwnership(player, entrance, card);
    const bool succeeded =
        player->CardDeck().UseCard(deckIndex, targetPos, dir, markActor, entrance, extData);
    mBM->Renderer()->OnExecuteCard(player, deckIndex, card, succeeded);
    OnExecuteCardEvent.Raise(player, deckIndex, card, succeeded);
    mBM->LogInput("ExecuteCard : {0}, {1}, {2}", player->UserName(), card->Id(), BoolText(succeeded));
}

void BattleCommand::ExecuteSkill(int32_t playerIndex, int32_t deckIndex, const DVector2& pos, fixangle dir,
                                 ActorComp* markActor, MapEntrance* entrance)
{
    BattlePlayer* player = mBM->GetPlayer(playerIndex);
    if (!player)
        return;
    CmdrSkillInst* skill = mBM->IsDozadiRidMode() ? player->Skill().GetDozadiRidSkill(deckIndex)
                                                  : player->Skill().GetActiveSkill(deckIndex);
    if (!skill)
        return;
    // The entrance is corrected only for a skill aimed at the player's own team; for any other
    // skill it goes on as the command named it. The null card selects the rule for skills in
    // CheckEntranceOwnership.
    if (skill->TargetBattleTeam() == player->Team())
        entrance = CheckEntranceOwnership(player, entrance, nullptr);
    const bool succeeded = player->Skill().UseSkill(deckIndex, pos, dir, markActor, entrance);
    if (succeeded)
        ++player->QuestCounter().CommanderSkillUsageCount;
    mBM->Renderer()->OnExecuteSkill(player, deckIndex, skill, succeeded);
    OnExecuteSkillEvent.Raise(player, deckIndex, skill, succeeded);
    mBM->LogInput("ExecuteSkill : {0}, {1}, {2}", player->UserName(), skill->Id(), BoolText(succeeded));
}

// A null entrance stays null, so a command without one is not moved to the back. A blocked
// entrance is replaced even when it belongs to the player's own team.
MapEntrance* BattleCommand::CheckEntranceOwnership(BattlePlayer* player, MapEntrance* entrance,
                                                   CardDeckInst* cardInst)
{
    if (!entrance)
        return nullptr;
    bool anyTeam = false;
    if (cardInst) {
        // A mirror card holding a copy deploys the copied card's unit.
        const auto* mirror = dynamic_cast<const CardDeck_mirror*>(cardInst);
        const CardDeckInst* source = mirror && mirror->CopiedCard() ? mirror->CopiedCard() : cardInst;
        const UnitData* unit = source->Data().unitData.get();
        if (!unit)
            throw OstrelLib::NullReferenceError("card " + source->Id() +
                                                " names no unit, so it has no deploy area");
        // For a card, an entrance marked for both teams is not enough: it must link to the center
        // and the unit must have the center deploy area. A unit with another area that names such
        // an entrance is sent to a back entrance.
        anyTeam = entrance->LinkTo == MapItemType::center && unit->deployArea == DeployArea::center;
    } else {
        anyTeam = entrance->Team == BattleTeam::both;
    }
    if ((anyTeam || entrance->Team == player->Team()) && entrance->CanUse())
        return entrance;

    // Distance is measured from the entrance that was asked for, not from the command's target
    // position, so the replacement stays near the player's choice.
    const auto backs = mBM->MapDesign().GetEntrance(player->Team(), {MapItemType::back});
    MapEntrance* chosen = BattleMapDesign::GetNearestEntrance(backs, entrance->Pos);
    if (!chosen)
        throw OstrelLib::NullReferenceError("team " + OstrelLib::LEnum<BattleTeam>::ToString(player->Team()) +
                                            " has no usable back entrance");
    mBM->LogInput("4 : {0}, from={1}, to={2}", player->UserName(), entrance->Index, chosen->Index);
    return chosen;
}

void BattleCommand::EnqueueSpawn(std::shared_ptr<SpawnData> spawnData)
{
    mSpawnQueue.push_back(std::move(spawnData));
}

void BattleCommand::ExecuteQueuedSpawn()
{
    // The walk goes by index over the live queue, so a request queued by one of these spawns (an effect
    // that deploys as soon as its actor exists) runs once, in this step, after the earlier ones.
    std::size_t i = 0;
    try {
        // The size is read again on each pass, which is what brings in requests added during the
        // walk.
        for (; i < mSpawnQueue.size(); ++i) {
            // A copy, not a reference: a spawn that queues another request can make the vector
            // reallocate, which would leave a reference dangling.
            const std::shared_ptr<SpawnData> spawnData = mSpawnQueue[i];
            SpawnActor(spawnData);
        }
    } catch (...) {
        // The requests already executed and the failing one leave the queue, so that none runs twice
        // and a bad request cannot stop every later tick at this step.
        mSpawnQueue.erase(mSpawnQueue.begin(), mSpawnQueue.begin() + static_cast<std::ptrdiff_t>(i + 1));
        // With five requests and a failure at index 2, the first three are erased and the other
        // two wait for the next call.
        throw;
    }
    mSpawnQueue.clear();
}

ActorComp* BattleCommand::SpawnActor(const std::shared_ptr<SpawnData>& spawnData)
{
    // The unit data is tested first because the error for a negative count below reads its id.
    if (!spawnData || !spawnData->UnitData || spawnData->UnitCount == 0 || spawnData->UnitLevel <= 0)
        return nullptr;
    if (spawnData->UnitCount < 0)
        throw OstrelLib::OutOfRangeError(fmt::format("spawn of {}: unit count {} is negative",
                                                     spawnData->UnitData->id, spawnData->UnitCount));
    if (spawnData->SpawnedParty)
        return spawnData->SpawnedParty->ExecuteSupply(spawnData);
    // The squad is stored before its members are created, so it already has its owner while they
    // come into being. Each squad is held by pointer, so its address stays the same when the
    // vector grows.
    mParties.push_back(std::make_unique<ActorParty>(spawnData));
    return mParties.back()->CreatePartyMembers();
}

// Replaces any earlier script. Only a wait step moves the tick on: with base tick 100 and the
// steps card, wait, skill, where the wait converts to 40 ticks, the card and the wait are keyed at
// 100 and the skill at 140.
void BattleCommand::SetBattleSequences(const std::vector<std::shared_ptr<BattleSequence>>& sequences,
                                       int32_t baseTick)
{
    mSequences = std::make_unique<OstrelLib::LSortedList<int32_t, std::shared_ptr<BattleSequence>>>();
    int32_t tick = baseTick;
    for (const auto& step : sequences) {
        if (!step)
            continue;
        mSequences->Add(tick, step);
        if (step->action == SequenceActionType::wait)
            tick += BattleUtil::SecondToTick(fixfloat::FromFloat(step->duration));
    }
}

// Only steps keyed at exactly this tick run; a tick that is passed over is not made up later. The
// steps are copied out first, so they stay alive even if a listener sets a new script.
void BattleCommand::ExecuteSequence(int32_t tick)
{
    if (!mSequences)
        return;
    std::vector<std::shared_ptr<BattleSequence>> steps;
    mSequences->EqualRange(tick, steps);
    for (const auto& step : steps) {
        if (step->action == SequenceActionType::card)
            ExecuteSequenceCard(*step);
        else if (step->action == SequenceActionType::skill)
            ExecuteSequenceSkill(*step);
        // Reported for every step, including a wait, which does nothing else here.
        mBM->Renderer()->OnBattleSequence(tick, step.get());
        OnBattleSequence.Raise(*step);
    }
}

int32_t BattleCommand::SequenceLevel(const BattleSequence& seq) const
{
    const BattlePlayer* blue = mBM->GetPrimaryPlayer(BattleTeam::blue);
    if (!blue)
        throw OstrelLib::NullReferenceError("scripted step " + std::to_string(seq.step) +
                                            ": the blue team has no player");
    // Added in 64 bits so that an extreme adjustment cannot overflow before the clamp. Level 3
    // with an adjustment of -5 gives -2 and becomes 1.
    const int64_t level = int64_t{blue->UserLevel()} + seq.adjustLevel;
    return static_cast<int32_t>(std::clamp<int64_t>(level, 1, Const::MaxLevel));
}

namespace {
// A player command with a bad index is dropped quietly, but a script with one throws, naming the
// step.
BattlePlayer& SequencePlayer(BattleMachine& bm, const BattleSequence& seq)
{
    BattlePlayer* player = bm.GetPlayer(seq.playerIndex);
    if (!player)
        throw OstrelLib::OutOfRangeError("scripted step " + std::to_string(seq.step) +
                                         ": no player at index " + std::to_string(seq.playerIndex));
    return *player;
}
}  // namespace

void BattleCommand::ExecuteSequenceCard(const BattleSequence& seq)
{
    const auto found = mBM->Datasheet().CardData.find(seq.value);
    // An unknown card id skips the step before the level and the player are looked up, as both of
    // those can throw.
    if (found == mBM->Datasheet().CardData.end() || !found->second)
        return;
    const int32_t level = SequenceLevel(seq);
    BattlePlayer& player = SequencePlayer(*mBM, seq);
    const auto behaviour = CardDeckInst::Create(&player.CardDeck(), found->second, level);
    MapEntrance* entrance = mBM->MapDesign().GetSequenceEntrance(seq.playerIndex, seq.entrance);
    const DVector2 position = DVector2::Parse(seq.position);
    // Do is called directly, without UseCard, so OnExecuteCardEvent is not raised; listeners learn
    // of the step through OnBattleSequence.
    behaviour->Do(position, fixangle(), nullptr, entrance, 0);
}

void BattleCommand::ExecuteSequenceSkill(const BattleSequence& seq)
{
    const auto found = mBM->Datasheet().CmdrSkillData.find(seq.value);
    if (found == mBM->Datasheet().CmdrSkillData.end() || !found->second)
        return;
    BattlePlayer& player = SequencePlayer(*mBM, seq);
    std::unique_ptr<CmdrSkillInst> created = CmdrSkillInst::Create(&player.Skill(), found->second);
    if (!created)
        return;
    // The player's skill set keeps it: drops, returns and an armed extra deploy scheduled by Do call it
    // later.
    CmdrSkillInst* skill = player.Skill().KeepScriptedSkill(std::move(created));
    MapEntrance* entrance = mBM->MapDesign().GetSequenceEntrance(seq.playerIndex, seq.entrance);
    const DVector2 position = DVector2::Parse(seq.position);
    // The level must be set before Do, which would otherwise run without the scripted level.
    skill->OverrideLevel(SequenceLevel(seq));
    skill->Do(position, fixangle(), nullptr, entrance);
}

}  // namespace Torka
