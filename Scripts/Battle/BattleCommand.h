// The battle's command executor: the lockstep timing of received commands, the execution of the
// commands of a tick, the scripted sequence steps, and the spawn queue through which cards, skills,
// actors and effects request new squads, which become actors once per tick after the field update.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LBufferStream.h"
#include "Externals/OstrelLib/LEvent.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LSortedList.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/CmdData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Torka {

class ActorComp;
class ActorParty;
class BattleMachine;
class BattlePlayer;
class CardDeckInst;
class CmdrSkillInst;
class MapEntrance;
class SpawnData;

class BattleCommand
{
public:
    using CommandQueue = OstrelLib::LSortedList<int32_t, CmdData>;  // execution tick -> command
    using ExecuteCardEvent = OstrelLib::LEvent<BattlePlayer*, int32_t, CardDeckInst*, bool>;
    using ExecuteSkillEvent = OstrelLib::LEvent<BattlePlayer*, int32_t, CmdrSkillInst*, bool>;
    using SequenceEvent = OstrelLib::LEvent<const BattleSequence&>;

    explicit BattleCommand(BattleMachine* machine);
    BattleCommand(const BattleCommand&) = delete;
    BattleCommand& operator=(const BattleCommand&) = delete;
    ~BattleCommand();

    // Reads one frame record (u16 frame F, u16 issue number N, the packed command) and queues its
    // command under tick clamp(N >> 3, 5F, 5F + 4) + 10. N = 0 ends the stream: the position moves to
    // its end and nothing is reported. A record of a frame already received is dropped silently; a
    // command more than 6 frames late (F - N / 40 > 6) is reported refused and dropped; any other is
    // reported accepted and queued after the commands already queued for its tick.
    static void DispatchFrame(OstrelLib::LBufferStream& stream, CommandQueue& destQueue,
                              const std::function<bool(int32_t)>& alreadyReceivedFunc,
                              const std::function<void(bool, int32_t, int32_t)>& onResult);

    // The commands of the current tick in list order, then the scripted steps keyed at the tick.
    void Execute(const std::vector<CmdData>& commands);
    void Execute(const CmdData& command);
    void ExecuteCard(int32_t playerIndex, int32_t deckIndex, const OstrelLib::DVector2& targetPos,
                     OstrelLib::fixangle dir, ActorComp* markActor, MapEntrance* entrance, int32_t extData);
    void ExecuteSkill(int32_t playerIndex, int32_t deckIndex, const OstrelLib::DVector2& pos,
                      OstrelLib::fixangle dir, ActorComp* markActor, MapEntrance* entrance);
    // The entrance a player may really use: the given one when it is the player's (or usable by anyone)
    // and not blocked, otherwise the player's team's nearest back entrance.
    MapEntrance* CheckEntranceOwnership(BattlePlayer* player, MapEntrance* entrance, CardDeckInst* cardInst);

    // Spawn queue.
    void EnqueueSpawn(std::shared_ptr<SpawnData> spawnData);
    // Executes the queued requests in order of arrival, and also those queued while it runs (after the
    // ones before them, each exactly once), then empties the queue.
    void ExecuteQueuedSpawn();
    // Executes one request at once: none when it has no unit data, no units or no level; a re-supply
    // when it names an existing squad; otherwise a new squad, whose leader is returned.
    ActorComp* SpawnActor(const std::shared_ptr<SpawnData>& spawnData);
    const std::vector<std::shared_ptr<SpawnData>>& SpawnQueue() const { return mSpawnQueue; }

    // Scripted battles.
    void SetBattleSequences(const std::vector<std::shared_ptr<BattleSequence>>& sequences, int32_t baseTick);
    void ExecuteSequence(int32_t tick);
    void ExecuteSequenceCard(const BattleSequence& seq);
    void ExecuteSequenceSkill(const BattleSequence& seq);
    const OstrelLib::LSortedList<int32_t, std::shared_ptr<BattleSequence>>* Sequences() const
    {
        return mSequences.get();
    }

    // Raised for every executed card and skill command (the battle AI listens), and for every step.
    ExecuteCardEvent OnExecuteCardEvent;
    ExecuteSkillEvent OnExecuteSkillEvent;
    SequenceEvent OnBattleSequence;

private:
    // The level of a scripted card or skill: the blue team's first player's faction level plus the
    // step's adjustment, clamped to 1 .. MaxLevel.
    int32_t SequenceLevel(const BattleSequence& seq) const;

    BattleMachine* mBM;
    std::vector<std::shared_ptr<SpawnData>> mSpawnQueue;
    std::unique_ptr<OstrelLib::LSortedList<int32_t, std::shared_ptr<BattleSequence>>> mSequences;
    std::vector<std::unique_ptr<ActorParty>> mParties;  // every squad of the battle, kept to its end
};

}  // namespace Torka
