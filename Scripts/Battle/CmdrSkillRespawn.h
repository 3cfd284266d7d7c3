// The commander skills for units leaving and coming back: retreat drives enemy units in an area back
// toward their own side; respawn, for a while after its button, brings each dying own actor straight back
// (one unit) to where it fell; delayedRespawn, for a while after its button, collects the own squads that
// are wiped out and sends them all back together, with a level adjustment, when the window ends. The
// player's skill set tells the respawn kinds about deaths; while their window runs they mark the own
// units of their target types with their effect.
#pragma once

#include "Scripts/Battle/CmdrSkillInst.h"

#include <memory>
#include <optional>
#include <vector>

namespace Torka {

class SpawnData;

class CmdrSkill_retreat final : public CmdrSkillInst
{
public:
    // The enemies of the target types whose centre lies within value2 of pos, with their whole squads:
    // their pending spawns and attacks are dropped, their weapon unmounted, a rebuild they work on
    // cancelled, and they move for at most value1 s to the retreat point of the map (negated for a blue
    // player) holding effectId. True, also when no actor was found.
    bool Do(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir, ActorComp* target,
            MapEntrance* entrance) override;
};

class CmdrSkill_respawn final : public CmdrSkillInst
{
public:
    void Init() override;
    // The window closes when its time runs out or its count is used up; while open the mark is
    // refreshed every tenth tick, and it is taken away once when the window closes.
    void Tick() override;
    // Opens the window for value1 s with value2 (rounded, halves up) respawns and marks the units. True.
    bool Do(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir, ActorComp* target,
            MapEntrance* entrance) override;

    // While open: one unit of the dead actor at its level, through the own unblocked back entrance
    // nearest to the place of death, walking there; it carries the effect while respawns remain.
    void Respawn(ActorComp* actor);

    bool Enabled() const { return mEnabled; }
    int32_t SpawnCountRemain() const { return mSpawnCountRemain; }

private:
    TimeLimit mTimer{OstrelLib::fixfloat::Zero};
    int32_t mSpawnCountRemain = 0;
    bool mEnabled = false;
    std::optional<TickCooltime> mIconCool;
};

class CmdrSkill_delayedRespawn final : public CmdrSkillInst
{
public:
    void Init() override;
    void Tick() override;
    // Opens the window for value1 s, marks the units and schedules the return at its end. True.
    bool Do(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir, ActorComp* target,
            MapEntrance* entrance) override;

    // While open, at the death of a squad's last member: the whole squad is queued, its level adjusted
    // by value2 (rounded, halves to even) within 1 to 15.
    void QueueRespawn(ActorComp* actor);

    bool Enabled() const { return mEnabled; }
    const std::vector<std::shared_ptr<SpawnData>>& QueuedSpawn() const { return mQueuedSpawn; }

private:
    // The queued squads, shuffled, then the four multi-deploy entrances (no side roads), shuffled: request
    // i comes through entrance i mod 4 once the requests before it there have had their deploy time.
    void Return();

    TimeLimit mTimer{OstrelLib::fixfloat::Zero};
    bool mEnabled = false;
    std::optional<TickCooltime> mIconCool;
    std::vector<std::shared_ptr<SpawnData>> mQueuedSpawn;
    int32_t mAdjustLevel = 0;
};

}  // namespace Torka
