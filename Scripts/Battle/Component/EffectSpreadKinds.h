// Effect-spreading, command and card kinds: attach a list of effects to the actor or its squad, attach
// them to every actor of a query, remove effects, order nearby friends onto the actor's locked target,
// send actors to a deploy marking, taunt nearby enemies into attacking the actor, and play cards at an
// entrance. `value` is the float of the actor's level, `value2` its text, `value3` the row's one text.
//
// The queries borrow the battle machine's scratch lists and give them back; their results are in the
// field's query order, extended by every member of each squad that one of them belongs to.
#pragma once

#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Battle/MovingPos.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <optional>
#include <string>
#include <vector>

namespace Torka {

// Attaches the ids of value2, in order, with an all-zero param: to every member of the actor's squad
// when value3 is "applyParty" (any case), else to the actor itself.
class Effect_applyEffect final : public EffectInst
{
public:
    void Init() override;

    std::vector<std::string> mEffectIds;
    bool mApplyParty = false;

protected:
    void Apply() override;
};

// Attaches the ids of value2 to every actor of the row's player filter and unit types, on the whole
// field (value3 empty or 0) or with its box within value3 of the actor, this actor as attacker.
class Effect_assignEffect final : public EffectInst
{
public:
    void Init() override;

    std::vector<std::string> mEffectIds;
    OstrelLib::fixfloat mQueryRange;  // 0: the whole field

protected:
    void Apply() override;
};

// Removes the ids of value2 (with their "#" parts) from the actor, without their chain effects.
class Effect_clearEffect final : public EffectInst
{
public:
    void Init() override;

    std::vector<std::string> mEffectIds;

protected:
    void Apply() override;
};

// Sends the own player's actors of the row's types within value of the actor onto the actor's locked
// target, each that can attack it and is not already assaulting it. Nothing without a locked target
// (nor without a main attack slot).
class Effect_atkTogether final : public EffectInst
{
public:
    void Init() override;

    OstrelLib::fixfloat mQueryRange;

protected:
    void Apply() override;
};

// Every tick while attached: the actors of the query (as assignEffect's, the player filter drawn anew
// each tick) drop their squad's pending spawn actions and assault the deploy marking of the actor's
// squad. The effect ends when its actor reaches its own deploy marking.
class Effect_redirectTarget final : public EffectInst
{
public:
    void Init() override;
    void Tick() override;

    MovingPos mRedirectPos;
    OstrelLib::fixfloat mQueryRange;  // 0: the whole field
};

// The enemies of the row's types within value of the actor that can attack it assault it (unless they
// already do) and take the ids of value3 (refreshed when they already carry them).
class Effect_provocation final : public EffectInst
{
public:
    void Init() override;

    OstrelLib::fixfloat mQueryRange;
    std::optional<std::vector<std::string>> mEffectIds;  // none when value3 is empty

protected:
    void Apply() override;
};

// Plays the cards of value2, in order, for the actor's player at the entrance of the kinds of value3
// nearest to the actor at that moment, as a play of the card would, without charging MP. A card that
// the battle's datasheet lacks, or one without an unblocked entrance of those kinds, is skipped.
class Effect_spawnCard final : public EffectInst
{
public:
    void Init() override;

    std::vector<std::string> mCardIds;
    std::vector<MapItemType> mSpawnEntrances;

protected:
    void Apply() override;
};

}  // namespace Torka
