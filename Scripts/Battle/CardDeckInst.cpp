/*
 * Turns a played card into battle requests through one of three behaviours picked by cardType2.
 * Create fills in deck, data and level and then runs Init, after which Do may be called. A normal
 * card enqueues one SpawnData per drawn unit, and a spell card hands over to its SpellCardInst. A
 * mirror card owns a second CardDeckInst, which Tick keeps in step with the deck's last used card
 * and to which Do and the costs are passed on. Do returns false when the card was not played.
 */
#include "Scripts/Battle/CardDeckInst.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/BattleUtilEntrance.h"
#include "Scripts/Battle/BattleUtilRandom.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Battle/SpellCardInst.h"
#include "Scripts/Battle/TileGrid.h"

#include <algorithm>
#include <vector>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

CardDeckInst::~CardDeckInst() = default;

std::unique_ptr<CardDeckInst> CardDeckInst::Create(Torka::BattleCardDeck* deck,
                                                   std::shared_ptr<CardData> cardData, int32_t level)
{
    if (!cardData)
        throw OstrelLib::NullReferenceError("CardDeckInst: no card data");
    std::unique_ptr<CardDeckInst> inst;
    switch (cardData->cardType2) {
    case CardType2::normal:
        inst = std::make_unique<CardDeck_normal>();
        break;
    case CardType2::mirror:
        inst = std::make_unique<CardDeck_mirror>();
        break;
    case CardType2::spell:
        inst = std::make_unique<CardDeck_spell>();
        break;
    default:
        throw OstrelLib::ArgumentError("card " + cardData->id + " has no behaviour for cardType2 " +
                                       OstrelLib::LEnum<CardType2>::ToString(cardData->cardType2));
    }
    // These fields must be set before Init: a normal card reads its unit from mData there, and a
    // spell card reaches the datasheet through the deck.
    inst->mBattleCardDeck = deck;
    inst->mData = std::move(cardData);
    inst->mLevel = level;
    inst->Init();
    return inst;
}

CardDeckInst* CardDeckInst::GetMirroredCard(CardDeckInst* card)
{
    // dynamic_cast turns a null pointer into null, so a missing card and a mirror without a copy
    // need no check of their own.
    if (auto* mirror = dynamic_cast<CardDeck_mirror*>(card))
        return dynamic_cast<CardDeck_normal*>(mirror->CopiedCard());
    return dynamic_cast<CardDeck_normal*>(card);
}

Torka::Timer& CardDeckInst::Timer() const
{
    return mBattleCardDeck->Player().Timer();
}

// ---- normal cards ----

void CardDeck_normal::Init()
{
    // A plain pointer is enough because mData owns the unit and lives as long as this card. It can
    // be null, which is why Do and AdjustedCost test it before use.
    mUnitData = mData->unitData.get();
    mUnitSpawnParam.emplace(mData->unit);
}

int32_t CardDeck_normal::AdjustedCost() const
{
    BattlePlayer& player = mBattleCardDeck->Player();
    if (!mUnitData)
        throw OstrelLib::NullReferenceError("card " + Id() + " names no unit");
    if (!player.EffectComp())
        throw OstrelLib::NullReferenceError("card " + Id() + ": its player has no effect component yet");
    return player.EffectComp()->GetCostMp(mData->mpCost, mUnitData->type);
}

bool CardDeck_normal::Do(const DVector2& targetPos, fixangle /*dir*/, ActorComp* markActor,
                         MapEntrance* entrance, int32_t /*extData*/)
{
    if (!mUnitData)
        throw OstrelLib::NullReferenceError("card " + Id() + " names no unit");
    // The deploy area decides the path. The multi path ignores the entrance argument, since it
    // picks its own entrances from the map.
    if (BattleExtension::IsMultiDeploy(mUnitData->deployArea))
        return DeployMulti(targetPos, markActor);
    return DeployNormal(targetPos, markActor, entrance);
}

bool CardDeck_normal::DeployNormal(DVector2 targetPos, ActorComp* markActor, MapEntrance* entrance)
{
    BattlePlayer& player = mBattleCardDeck->Player();
    BattleMachine& bm = player.BM();
    if (mUnitData->type == UnitType::building) {
        if (!bm.TileGrid().AdjustBuildingPos(targetPos, *mUnitData, player.Team(), true)) {
            bm.Renderer()->OnNotify(&player, BattleRenderer::Notify::AlreadyOccupied);
            return false;
        }
        // The tiles taken above stay reserved when the limit refuses the card: every client does the same,
        // and the next rebuild of the grid drops the reservation.
        if (mData->bldSpawnLimit > 0 &&
            bm.TileGrid().GetBldCount(player.Team(), mUnitData->id) >= mData->bldSpawnLimit) {
            // Reached only when the limit is above 0, so a limit of 0 means no limit. With a limit
            // of 2, a count of 2 already refuses the card.
            bm.Renderer()->OnNotify(&player, BattleRenderer::Notify::SpawnLimit);
            return false;
        }
    }
    // The units are drawn once, after the refusals above, so a refused card does not draw them.
    const auto units = mUnitSpawnParam->GetUnits(bm);
    std::shared_ptr<SpawnData> primary;
    for (std::size_t i = 0; i < units.size(); ++i) {
        auto spawn = std::make_shared<SpawnData>(&player, units[i], mLevel);
        DVector2 target = targetPos;
        // The first unit goes to the target itself and uses no random direction. Each later offset
        // starts from targetPos and not from the unit before, so a large group does not drift
        // away.
        if (i > 0)
            target = target + BattleUtil::RandDirection(bm.Random()) * fixfloat::Half;
        spawn->SetSpawnPosAndMarking(target, markActor, entrance);
        // primary is still null for the first unit, which therefore has no PrimarySpawn. With
        // three units, index 0 holds none and indices 1 and 2 both point to index 0.
        spawn->PrimarySpawn = primary;
        spawn->SpawnIndex = static_cast<int32_t>(i);
        if (!primary)
            primary = spawn;
        bm.Command().EnqueueSpawn(spawn);
    }
    // Called once per card here, after all its units are queued, while DeployMulti calls it once
    // per unit with that unit's entrance.
    player.Skill().AdditionalDeploy(mUnitData, targetPos, markActor, entrance, 0.0f);
    return true;
}

bool CardDeck_normal::DeployMulti(const DVector2& targetPos, ActorComp* markActor)
{
    BattlePlayer& player = mBattleCardDeck->Player();
    BattleMachine& bm = player.BM();
    const auto units = mUnitSpawnParam->GetUnits(bm);
    std::vector<MapEntrance*> entrances;
    if (mUnitData->deployArea == DeployArea::multiNormal) {
        const auto backs = BattleUtil::GetDeployBackEntrances(player);
        entrances.assign(backs.begin(), backs.end());
    } else {
        const auto multi = BattleUtil::GetDeployMultiEntrances(player, false);
        entrances.assign(multi.begin(), multi.end());
    }
    // Each entrance is checked before the sort, because the comparison below dereferences the
    // pointers.
    for (const MapEntrance* e : entrances)
        if (!e)
            throw OstrelLib::NullReferenceError("card " + Id() +
                                                ": the map lacks a deploy entrance of team " +
                                                OstrelLib::LEnum<BattleTeam>::ToString(player.Team()));
    // Squared lengths order the entrances just as lengths would, without a root. The stable sort
    // leaves equally distant entrances in the order they were listed, so ties have one fixed
    // result.
    std::stable_sort(entrances.begin(), entrances.end(),
                     [&targetPos](const MapEntrance* a, const MapEntrance* b) {
                         return (a->Pos - targetPos).LengthSq() < (b->Pos - targetPos).LengthSq();
                     });
    std::shared_ptr<SpawnData> primary;
    for (std::size_t i = 0; i < units.size(); ++i) {
        // Units take the entrances in turn, starting with the nearest. With three units and two
        // entrances they use 0, 1 and 0 again.
        MapEntrance* entrance = entrances[i % entrances.size()];
        auto spawn = std::make_shared<SpawnData>(&player, units[i], mLevel);
        spawn->SetSpawnPos(entrance);
        if (markActor) {
            spawn->DeployMarking = MovingPos::Make(markActor, MovingPos::Flags::Move);
        } else {
            // Without a marked actor, the unit's goal is shifted from the target by the margin
            // along toEntrance. The shift is worked out per unit, because it depends on the
            // entrance that unit was given.
            const DVector2 toEntrance = (entrance->Pos - targetPos).Normal();
            spawn->DeployMarking = MovingPos::Make(targetPos + toEntrance * Const::MultiDeployTargetMargin,
                                                   MovingPos::Flags::Move);
        }
        spawn->PrimarySpawn = primary;
        spawn->SpawnIndex = static_cast<int32_t>(i);
        if (!primary)
            primary = spawn;
        bm.Command().EnqueueSpawn(spawn);
        player.Skill().AdditionalDeploy(mUnitData, targetPos, markActor, entrance, 0.0f);
    }
    return true;
}

// ---- mirror cards ----

void CardDeck_mirror::Tick()
{
    const int32_t position = mBattleCardDeck->GetDeckIndex(Id());
    const std::shared_ptr<CardData>& last = mBattleCardDeck->LastUsedCard();
    // The hand is deck positions 0 to ActiveCards - 1. A mirror as last card is refused too, so
    // copies never nest.
    if (position < 0 || position >= Const::ActiveCards || !last || last->cardType2 == CardType2::mirror) {
        mCopiedCard.reset();
        return;
    }
    if (mCopiedCard && mCopiedCard->Id() == last->id)
        return;
    // last refers to the deck's own pointer, so the ace replacement is done on a local one. When
    // no normal card is found, the ace card itself is copied.
    std::shared_ptr<CardData> card = last;
    if (card->id.find(Const::SuffixAce) != std::string::npos)
        if (auto normal = cardChanger.GetChangedNormalCardFromAce(mBattleCardDeck->BM(), card))
            card = std::move(normal);
    // The copy shares this card's deck and so acts for the same player, but it takes the mirror's
    // level and not that of the card it copies.
    mCopiedCard = CardDeckInst::Create(mBattleCardDeck, std::move(card), mLevel);
}

bool CardDeck_mirror::Do(const DVector2& targetPos, fixangle dir, ActorComp* markActor, MapEntrance* entrance,
                         int32_t extData)
{
    const auto& cards = mBattleCardDeck->Cards();
    if (mCopiedCard && extData >= 0 && static_cast<std::size_t>(extData) < cards.size()) {
        std::string shown = cards[static_cast<std::size_t>(extData)]->Id();
        // Compared before the suffix is removed, so a copy whose own id still holds the suffix can
        // match as well. For a copy "Knight", the shown ids "Knight" and "Knight_Ace" are both
        // accepted.
        const bool same = shown == mCopiedCard->Id();
        for (auto at = shown.find(Const::SuffixAce); at != std::string::npos;
             at = shown.find(Const::SuffixAce, at))
            shown.erase(at, Const::SuffixAce.size());
        if (same || shown == mCopiedCard->Id())
            return mCopiedCard->Do(targetPos, dir, markActor, entrance, extData);
    }
    BattlePlayer& player = mBattleCardDeck->Player();
    player.BM().Renderer()->OnNotify(&player, BattleRenderer::Notify::NoCopyCard);
    return false;
}

int32_t CardDeck_mirror::OriginalCost() const
{
    // A copy costing 4 and a mirror costing 1 give 5. The -1 marks that there is nothing to play
    // and is not a real cost.
    return mCopiedCard ? mCopiedCard->OriginalCost() + mData->mpCost : -1;
}

int32_t CardDeck_mirror::AdjustedCost() const
{
    // Only the copy's share goes through the player's cost effects. If they lower a copy from 4 to
    // 3, a mirror costing 1 gives 4. A copied spell has no adjustment of its own and counts in
    // full.
    return mCopiedCard ? mCopiedCard->AdjustedCost() + mData->mpCost : -1;
}

// ---- spell cards ----

CardDeck_spell::CardDeck_spell() = default;
// Defined here because the header only declares SpellCardInst, and destroying the unique_ptr needs
// the complete type.
CardDeck_spell::~CardDeck_spell() = default;

void CardDeck_spell::Init()
{
    // The skill comes from the datasheet of the deck's battle machine. A row that exists but is
    // null counts as missing.
    const auto& skills = BattleCardDeck().BM().Datasheet().CardSkillData;
    const auto skill = skills.find(mData->cardSkillId);
    if (skill == skills.end() || !skill->second)
        throw OstrelLib::KeyNotFoundError("spell card " + Id() + ": no card skill \"" + mData->cardSkillId +
                                          "\"");
    mCardSkillData = skill->second;
    // The spell gets a pointer back to this card, which owns it, so the two are destroyed
    // together. Do relies on this instance and must not run before Init.
    mSpellInst = SpellCardInst::Create(mCardSkillData, this);
}

bool CardDeck_spell::Do(const DVector2& targetPos, fixangle dir, ActorComp* markActor, MapEntrance* entrance,
                        int32_t /*extData*/)
{
    return mSpellInst->Do(targetPos, dir, markActor, entrance);
}

}  // namespace Torka
