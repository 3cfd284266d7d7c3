/*
 * Plays one side of a battle. Tick counts down a wait, then tries a card or skill whose data rule
 * holds, then a card picked by weight, and sends the play to the host. QueryPendingTick then
 * starts a new wait and remembers the item's id; no further decision is made until the command
 * events report that item. Bunker deaths and timer callbacks drive the emoticons and giving up.
 * Seconds from the data become ticks at ten per second.
 */
#include "Scripts/Share/ZetagoAI.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/BattleUtilEntrance.h"
#include "Scripts/Battle/BattleUtilRandom.h"
#include "Scripts/Battle/CardDeckInst.h"
#include "Scripts/Battle/CmdrSkillDeploy.h"
#include "Scripts/Battle/CmdrSkillInst.h"
#include "Scripts/Battle/CmdrSkillInterfere.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/Timer.h"
#include "Scripts/Battle/IBattleUserInput.h"
#include "Scripts/Battle/TileGrid.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/TorkaServices.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using OstrelLib::LRandom;

namespace {

std::function<int32_t()>& ClockSlot()
{
    // Shared by all instances; while it is empty, Now falls back to LDateTime::Now.
    static std::function<int32_t()> clock;
    return clock;
}

// The first control row whose range holds the score; without one the nearest range (logged once per
// score), as the data is expected to cover every score that local battles produce.
std::shared_ptr<AIControlData> FindControlData(const TorkaGameData* gameData, int32_t score,
                                               BattleMachine& bm)
{
    // Without rows a default-constructed one is returned, so the caller can read the result
    // without a null check.
    if (!gameData || gameData->AIControlData.empty())
        return std::make_shared<AIControlData>();
    std::shared_ptr<AIControlData> nearest;
    int64_t best = std::numeric_limits<int64_t>::max();
    for (const auto& row : gameData->AIControlData) {
        const MinMaxRange& r = row->matchRankPointRange;
        if (r.IsInRange(score))
            return row;
        // Distance to the nearer end of the range: for 100 to 200, a score of 230 is 30 away and
        // 90 is 10 away. The 64-bit type keeps the subtraction from overflowing, and the strict
        // comparison below lets the earlier row win a tie.
        const int64_t d = score < r.min ? int64_t(r.min) - score : int64_t(score) - r.max;
        if (d < best) {
            best = d;
            nearest = row;
        }
    }
    bm.LogNormal("ZetagoAI: no AIControlData row holds the skill score {0}; the nearest range is used",
                 score);
    return nearest;
}

}  // namespace

void ZetagoAI::SetClock(std::function<int32_t()> clock)
{
    ClockSlot() = std::move(clock);
}

int32_t ZetagoAI::Now()
{
    return ClockSlot() ? ClockSlot()() : OstrelLib::LDateTime::Now();
}

// Reads bm and aiPlayer at once, so neither may be null, and keeps the pointers for later ticks,
// so the host, the machine and the player must outlive the AI.
ZetagoAI::ZetagoAI(int32_t logRoomId, IBattleUserInput* host, BattleMachine* bm, BattlePlayer* aiPlayer)
    : mHost(host), mBM(bm), mAIPlayer(aiPlayer), mRoomId(logRoomId)
{
    mTimer = std::make_unique<Torka::Timer>(bm);
    mTeamPlay = bm->IsTeamPlayMode();
    // The battle's own data is preferred to the global data. It has to be set before
    // FindControlData reads it below.
    mGameData = bm->GameData() ? bm->GameData() : std::shared_ptr<const TorkaGameData>(GetGameData());
    mConditionActionChecker = std::make_unique<ConditionActionChecker>(this, bm, aiPlayer);
    mControlData = FindControlData(mGameData.get(), aiPlayer->SkillScore(), *bm);

    // The handlers hold a flag rather than this, so that an event raised after the AI is gone does nothing.
    auto alive = mAlive;
    auto& command = bm->Command();
    const auto cardToken = command.OnExecuteCardEvent.Add(
        [this, alive](BattlePlayer* player, int32_t, CardDeckInst* card, bool succeeded) {
            if (!*alive || !card)
                return;
            // The AI's own card ends the wait for execution whether or not it succeeded, so a
            // refused card does not block later decisions. Another player's successful card cuts
            // the opening wait down to a draw between 20 and 40 ticks.
            if (player == mAIPlayer) {
                if (mPendingItem && card->Id() == *mPendingItem)
                    mPendingItem.reset();
            } else if (mWaitForUser && succeeded) {
                mWaitForUser = false;
                mPendingTick = LRandom::RandInt(20, 40);
            }
        });
    const auto skillToken = command.OnExecuteSkillEvent.Add(
        [this, alive](BattlePlayer* player, int32_t, CmdrSkillInst* skill, bool) {
            if (*alive && skill && player == mAIPlayer && mPendingItem && skill->Id() == *mPendingItem)
                mPendingItem.reset();
        });
    // Holds the command object by reference and runs in the destructor, so that object must still
    // exist then.
    mUnsubscribe.push_back([&command, cardToken, skillToken] {
        command.OnExecuteCardEvent.Remove(cardToken);
        command.OnExecuteSkillEvent.Remove(skillToken);
    });
    BattlePlayTeam& own = aiPlayer->PlayTeam();
    for (ActorComp* bunker : {own.LeftBunker(), own.RightBunker()})
        if (bunker)
            bunker->DeathEvent.Add([this, alive] {
                if (*alive)
                    OnOwnBunkerLost();
            });
    if (BattlePlayTeam* enemy = own.OpponentPlayTeam())
        for (ActorComp* bunker : {enemy->LeftBunker(), enemy->RightBunker()})
            if (bunker)
                bunker->DeathEvent.Add([this, alive] {
                    if (*alive)
                        OnEnemyBunkerLost();
                });

    // The opening wait is a draw between 500 and 700 ticks (50 to 70 seconds) when waiting for the
    // user, which a card played by the other side shortens, and otherwise between 100 and 150
    // ticks.
    if (!mTeamPlay && LRandom::Dice(mControlData->waitUserPlayProb)) {
        mPendingTick = LRandom::RandInt(50, 70) * 10;
        mWaitForUser = true;
    } else {
        mPendingTick = LRandom::RandInt(10, 15) * 10;
    }
    // While paused, Tick returns before any decision and before the timer.
    if (aiPlayer->CardDeck().CardCount() == 0)
        mPaused = true;
}

ZetagoAI::~ZetagoAI()
{
    *mAlive = false;
    // The flag is already false here, so the bunker handlers and timer callbacks, which are not
    // removed, do nothing if they are raised later.
    for (auto& unsubscribe : mUnsubscribe)
        unsubscribe();
}

int32_t ZetagoAI::CooltimeOf(const std::string& id) const
{
    const auto found = mCooltime.find(id);
    // An id that was never used reads as 0, which counts as off cooltime from tick 1 on.
    return found == mCooltime.end() ? 0 : found->second;
}

bool ZetagoAI::OffCooltime(const std::string& id) const
{
    return CooltimeOf(id) < mBM->CurrentTick();
}

void ZetagoAI::SetCooltime(const std::string& id, float seconds)
{
    // Stores the last blocked tick: 2.5 seconds set at tick 100 gives 125, and OffCooltime is true
    // from 126. Zero or negative seconds leave an earlier entry as it is.
    if (seconds > 0)
        mCooltime[id] = mBM->CurrentTick() + static_cast<int32_t>(std::floor(seconds * 10));
}

void ZetagoAI::Tick(int32_t tick)
{
    try {
        if (mPaused)
            return;
        if (!mAbandonGame) {
            if (tick == 0)
                OnBattleStart();
            // Counts consecutive ticks with full MP and restarts at 0 otherwise. It stands before
            // the waits below, so ticks spent waiting count too.
            mMaxMpDuration = mAIPlayer->CardDeck().MP().IsFull() ? mMaxMpDuration + 1 : 0;
            mConditionActionRemainTick -= 1;
            // The tick that brings the wait to 0 still returns, so the decision falls on the
            // following tick.
            if (mPendingTick > 0) {
                --mPendingTick;
                return;
            }
            mWaitForUser = false;
            // The last play has not been reported by the command events yet; deciding now could
            // send a second one on top of it.
            if (mPendingItem)
                return;
            CheckConditionAction();
            // A play sets mPendingTick through QueryPendingTick, so a non-zero value here means
            // that one was just made and the next stage is skipped.
            if (mPendingTick == 0) {
                UseNormalCard();
                // The fallback needs both no selected card and MP that has been full for MaxMpTick
                // ticks, so a card still being saved for is not overridden.
                if (mPendingTick == 0 && mSelectedCardIndex < 0 && mMaxMpDuration >= MaxMpTick)
                    UseAnyCard();
            }
        }
        mTimer->Tick();
    } catch (const std::exception& e) {
        // A decision that cannot be made (no target location, missing data) ends this tick's step.
        mBM->LogNormal("ZetagoAI Exception : {0}", e.what());
    }
}

void ZetagoAI::OnBattleStart()
{
    auto alive = mAlive;
    if (LRandom::Dice(mControlData->combatStartChatProb))
        mTimer->Add(
            30,
            [this, alive] {
                if (*alive)
                    SendEmoticon({0});
            },
            0);
    if (LRandom::Dice(mControlData->giveUpDiscProb)) {
        // Between 300 and 600 timer ticks. AbandonGame gets probability 1 because the chance was
        // already rolled above.
        const int32_t delay = static_cast<int32_t>(std::floor(LRandom::RandFloat(30.0f, 60.0f) * 10));
        mTimer->Add(
            delay,
            [this, alive] {
                if (*alive)
                    AbandonGame(1.0f);
            },
            0);
    }
}

void ZetagoAI::QueryPendingTick(const std::string& item)
{
    // The first play of the battle uses its own interval. The conversion truncates: 2.57 seconds
    // become 25 ticks.
    const MinMaxRangeFloat& range =
        mPendingCount == 0 ? mControlData->firstActionInterval : mControlData->aiBehaviorInterval;
    mPendingTick = static_cast<int32_t>(range.SelectRandom() * 10);
    ++mPendingCount;
    mPendingItem = item;
}

void ZetagoAI::CheckConditionAction()
{
    if (mConditionActionRemainTick > 0)
        return;
    // Restarted before the checks, so the interval also applies when no rule holds. The skills get
    // their turn only if no card was played.
    mConditionActionRemainTick =
        static_cast<int32_t>(std::floor(mControlData->conditionActionCheckInterval * 10));
    CheckConditionActionCard();
    if (mPendingTick == 0)
        CheckConditionActionSkill();
}

void ZetagoAI::CheckConditionActionCard()
{
    // Once a card has been selected by weight, only a limited number of rule-driven cards may go
    // ahead of it; at 0 the MP is left for the selected card.
    if (mSelectedCardIndex >= 0 && mConditionActionCardDeployable <= 0)
        return;
    // The first match is played, so a fixed order would favour the same hand positions.
    LRandom::GetInst().Shuffle(mShuffleIndex);
    BattleCardDeck& deck = mAIPlayer->CardDeck();
    for (const int32_t position : mShuffleIndex) {
        CardDeckInst* card = deck.GetCard(position);
        if (!card || !deck.MP().Check(card->AdjustedCost()))
            continue;
        // The cost above is that of the card in the hand, while the rules, unit and deploy area
        // come from the card it mirrors.
        const CardDeckInst* normal = CardDeckInst::GetMirroredCard(card);
        if (!normal || !OffCooltime(normal->Id()) || !normal->Data().unitData)
            continue;
        const auto mapping = mGameData->AIConditionMappingData.find(normal->Id());
        if (mapping == mGameData->AIConditionMappingData.end())
            continue;
        for (const auto& rule : mapping->second->conditionActions) {
            // Check has to come first: the location, mark target and entrance read below belong to
            // the rule that has just passed. The first passing rule is played and ends the search.
            if (!mConditionActionChecker->Check(*rule, *mControlData))
                continue;
            const UnitData* unit = normal->Data().unitData.get();
            const DVector2 pos =
                AdjustDeployPos(mConditionActionChecker->GetTargetLoc(unit->deployArea), unit, nullptr);
            ActorComp* mark = mConditionActionChecker->GetMarkTarget();
            MapEntrance* entrance = mConditionActionChecker->GetValueEntrance();
            UseCardAt(position, *normal, pos, mark, entrance, mapping->second->conditionCheckCoolTime);
            --mConditionActionCardDeployable;
            return;
        }
    }
}

void ZetagoAI::UseCardAt(int32_t position, const CardDeckInst& normal, const DVector2& pos, ActorComp* mark,
                         MapEntrance* entrance, float coolTime)
{
    const UnitData* unit = normal.Data().unitData.get();
    // An entrance named by the rule wins over the one nearest to the position.
    const int32_t entranceIndex =
        entrance ? entrance->Index : BattleUtil::GetNearestEntrance(*mBM, mAIPlayer->Team(), *unit, pos);
    mHost->UseCard(position, pos, fixangle::D0, mark, entranceIndex, GetMirrorTargetIndex(position));
    const std::string id = mAIPlayer->CardDeck().GetCard(position)->Id();
    QueryPendingTick(id);
    // Cooltimes are kept by id, so one copy's cooltime would also hold back the other copies in
    // duplicate mode.
    if (!mBM->EnableDuplicateCardMode())
        SetCooltime(id, coolTime);
}

int32_t ZetagoAI::GetMirrorTargetIndex(int32_t position) const
{
    // A card that is no mirror, has copied nothing or has copied another mirror gives 0; otherwise
    // the copied card's index is looked up by its id.
    const auto* mirror = dynamic_cast<const CardDeck_mirror*>(mAIPlayer->CardDeck().GetCard(position));
    if (!mirror || !mirror->CopiedCard() || mirror->CopiedCard()->Data().cardType2 == CardType2::mirror)
        return 0;
    return mAIPlayer->CardDeck().GetCardIndex(mirror->CopiedCard()->Id());
}

void ZetagoAI::CheckConditionActionSkill()
{
    BattleCmdrSkill& skills = mAIPlayer->Skill();
    for (int32_t slot = 0; slot < 2; ++slot) {
        CmdrSkillInst* skill = skills.GetActiveSkill(slot);
        // The null tests come first because the later operands dereference the skill and CP.
        if (!skill || !skills.CP() || !skills.CP()->Check(skill->GetCpCost()) ||
            skills.Blocked().IsEnabled() || skill->IsCoolRemain() || skills.GlobalCooldown().IsEnabled())
            continue;
        // A copy skill is played as the skill it copied (rules, unit, offset, area); a slot that has
        // copied nothing yet is skipped. The slot's own skill is what is used and waited for.
        const CmdrSkillInst* played = skill;
        if (const auto* copy = dynamic_cast<const CmdrSkill_copySkill*>(skill)) {
            played = copy->CopiedSkill();
            if (!played)
                continue;
        }
        const std::string& id = played->Id();
        if (!OffCooltime(id))
            continue;
        const auto mapping = mGameData->AIConditionMappingData.find(id);
        if (mapping == mGameData->AIConditionMappingData.end())
            continue;
        const CmdrSkillData& data = played->Data();
        // Other kinds of skill have no unit, so they use DeployArea::none and, unless the rule
        // names an entrance, entrance -1.
        const auto* deploy = dynamic_cast<const CmdrSkill_deployUnit*>(played);
        const UnitData* unit = deploy ? deploy->PrimaryUnitData() : nullptr;
        for (const auto& rule : mapping->second->conditionActions) {
            if (!mConditionActionChecker->Check(*rule, *mControlData))
                continue;
            DVector2 loc = mConditionActionChecker->GetTargetLoc(unit ? unit->deployArea : DeployArea::none);
            if (const auto offset = mGameData->AICmdrSkillOffsetData.find(id);
                offset != mGameData->AICmdrSkillOffsetData.end()) {
                const MinMaxRange& r = offset->second->offsetTile;
                // A draw of 3 moves the location three times FrontDir ahead. This happens before
                // AdjustDeployPos, so the moved point is still adjusted to the grid.
                const float dist = LRandom::RandFloat(static_cast<float>(r.min), static_cast<float>(r.max));
                loc = loc + mAIPlayer->FrontDir() * fixfloat::FromFloat(dist);
            }
            loc = AdjustDeployPos(loc, unit, &data);
            if (data.aiLimitUseYPos != 0) {
                const fixfloat limit = fixfloat::FromFloat(data.aiLimitUseYPos);
                // Keeps the skill beyond a line on the team's side of the sign: with a limit of 5,
                // blue's Y of 3 becomes 5 and red's Y of -3 becomes -5. It comes after the grid
                // adjustment, which would otherwise be free to move the point back.
                loc.Y =
                    mAIPlayer->Team() == BattleTeam::blue ? std::max(limit, loc.Y) : std::min(-limit, loc.Y);
            }
            ActorComp* mark = mConditionActionChecker->GetMarkTarget();
            MapEntrance* entrance = mConditionActionChecker->GetValueEntrance();
            const int32_t entranceIndex =
                entrance ? entrance->Index
                : unit   ? BattleUtil::GetNearestEntrance(*mBM, mAIPlayer->Team(), *unit, loc)
                         : -1;
            mHost->UseSkill(slot, loc, BattleUtil::GetTeamDir(mAIPlayer->Team()), mark, entranceIndex);
            const std::string& own = skill->Id();
            QueryPendingTick(own);
            SetCooltime(own, mapping->second->conditionCheckCoolTime);
            mSkillUse[own] = {mBM->CurrentTick(), entranceIndex};
            return;
        }
    }
}

DVector2 ZetagoAI::AdjustDeployPos(const DVector2& pos, const UnitData* unitData,
                                   const CmdrSkillData* skillData) const
{
    // Skill data decides alone when it is given, even if a unit is passed with it. Without a
    // skill, buildings are limited to the AI's own team; anything else may go on both sides.
    BattleTeam limit = BattleTeam::both;
    bool margin = true;
    if (skillData) {
        if (skillData->areaLimit == TargetTeam::ally)
            limit = mAIPlayer->Team();
        margin =
            !BattleExtension::IsButtonType(*skillData) && skillData->skillType != CmdrSkillType::weaponAttack;
    } else if (unitData && unitData->type == UnitType::building) {
        limit = mAIPlayer->Team();
    }
    return mBM->TileGrid().AdjustPos(pos, unitData, limit, margin, BattleTeam::none, false);
}

void ZetagoAI::UseNormalCard()
{
    // A selection survives from tick to tick until it is played or dropped, so the AI saves MP for
    // that card instead of choosing again.
    if (mSelectedCardIndex < 0)
        SelectCard();
    if (mSelectedCardIndex < 0)
        return;
    BattleCardDeck& deck = mAIPlayer->CardDeck();
    CardDeckInst* card = deck.GetCard(mSelectedCardIndex);
    // Tick catches this, so it ends the step and not the battle loop.
    if (!card)
        throw std::runtime_error("the selected position holds no card");
    if (!deck.MP().Check(card->AdjustedCost()))
        return;
    const CardDeckInst* normal = CardDeckInst::GetMirroredCard(card);
    // The card has nothing to mirror yet, so the selection is dropped and a later tick chooses
    // again.
    if (!normal) {
        mSelectedCardIndex = -1;
        return;
    }
    const UnitData* unit = normal->Data().unitData.get();
    const DVector2 target = GetTargetPos(unit);
    const int32_t entrance = GetCardEntrance(unit, target);
    const int32_t position = mSelectedCardIndex;
    mHost->UseCard(position, target, fixangle::D0, nullptr, entrance, GetMirrorTargetIndex(position));
    mSelectedCardIndex = -1;
    QueryPendingTick(card->Id());
}

void ZetagoAI::SelectCard()
{
    std::array<float, 4> weights{};
    bool any = false;
    for (int32_t p = 0; p < 4; ++p) {
        const CardDeckInst* normal = CardDeckInst::GetMirroredCard(mAIPlayer->CardDeck().GetCard(p));
        if (!normal)
            continue;
        const auto mapping = mGameData->AIConditionMappingData.find(normal->Id());
        // Such a card is left to the condition rules and keeps weight 0 here.
        if (mapping != mGameData->AIConditionMappingData.end() && mapping->second->mustConditionAction)
            continue;
        weights[static_cast<std::size_t>(p)] = normal->Data().aiUseWeight;
        any = true;
    }
    // With no candidate the index stays negative, which is what lets Tick reach UseAnyCard.
    if (!any)
        return;
    mSelectedCardIndex = LRandom::GetInst().SelectOnWeight(weights);
    const CardDeckInst* card = mAIPlayer->CardDeck().GetCard(mSelectedCardIndex);
    const int32_t wait = card ? card->Data().waitMpCount : 0;
    // waitMpCount limits the rule-driven cards that may be played before this one: 2 allows two,
    // and 0 means practically no limit.
    mConditionActionCardDeployable = wait == 0 ? std::numeric_limits<int32_t>::max() : wait;
}

void ZetagoAI::UseAnyCard()
{
    BattleCardDeck& deck = mAIPlayer->CardDeck();
    int32_t best = -1;
    // The cheapest normal card wins, the earlier position on a tie: costs 4, 2, 2, 5 pick position
    // 1. A card costing 999 or more is not considered.
    int32_t bestCost = 999;
    for (int32_t p = 0; p < 4; ++p) {
        const auto* card = dynamic_cast<const CardDeck_normal*>(deck.GetCard(p));
        if (card && card->AdjustedCost() < bestCost) {
            best = p;
            bestCost = card->AdjustedCost();
        }
    }
    if (best < 0 || !deck.MP().Check(bestCost))
        return;
    const CardDeckInst* card = deck.GetCard(best);
    const UnitData* unit = card->Data().unitData.get();
    const DVector2 target = GetTargetPos(unit);
    mHost->UseCard(best, target, fixangle::D0, nullptr, GetCardEntrance(unit, target), 0);
    mSelectedCardIndex = -1;
    // Full MP has to last another MaxMpTick ticks before the next fallback play.
    mMaxMpDuration = 0;
    QueryPendingTick(card->Id());
}

DVector2 ZetagoAI::GetTargetPos(const UnitData* unitData)
{
    const BattleTeam team = mAIPlayer->Team();
    if (unitData && unitData->type == UnitType::building) {
        const DVector2 pos = BattleUtil::GetRandomPosForTeam(team, 6);
        return mBM->TileGrid().AdjustPos(pos, unitData, team, true, BattleTeam::none, false);
    }
    BattlePlayTeam* enemy = mAIPlayer->PlayTeam().OpponentPlayTeam();
    if (!enemy)
        throw std::runtime_error("no opposing team");
    ActorComp* left = enemy->LeftBunker();
    ActorComp* right = enemy->RightBunker();
    // A missing bunker counts as 0 HP, and equal HP makes the left one the strong side. With 300
    // left and 500 right, the right is strong and the left is picked with probability
    // lowHpSideAttackRatio. When neither has HP left, the main base is the target.
    const int32_t leftHp = left ? left->HP() : 0;
    const int32_t rightHp = right ? right->HP() : 0;
    ActorComp* strong = leftHp >= rightHp ? left : right;
    ActorComp* weak = leftHp >= rightHp ? right : left;
    ActorComp* picked = nullptr;
    if (strong && strong->HP() > 0)
        picked = LRandom::Dice(mGameData->AIDeployData ? mGameData->AIDeployData->lowHpSideAttackRatio : 0.0f)
                     ? weak
                     : strong;
    else
        picked = enemy->MainBase();
    if (!picked)
        throw std::runtime_error("no opposing building");
    if (unitData && mGameData->AIDeployData) {
        const auto found = mGameData->AIDeployData->pos.find(unitData->deployArea);
        if (found != mGameData->AIDeployData->pos.end() && !found->second.empty()) {
            const DVector2 pos = ConditionActionChecker::PickPos(found->second);
            fixfloat x = pos.X;
            fixfloat y = pos.Y;
            // The table holds positions for one side and one team. X is mirrored for a target at
            // negative X and Y for red: (3, 5) becomes (-3, -5) when both apply.
            if (picked->Pos().X < fixfloat::Zero)
                x = -x;
            if (team == BattleTeam::red)
                y = -y;
            return DVector2(x, y);
        }
    }
    // Without a table position the card goes FrontDist ahead of the building, in the direction the
    // enemy faces.
    return picked->Pos() + enemy->FrontDir() * fixfloat::FromFloat(ConditionActionChecker::FrontDist);
}

int32_t ZetagoAI::GetCardEntrance(const UnitData* unitData, const DVector2& target)
{
    if (!unitData)
        throw std::runtime_error("a card without unit data");
    const auto list = mBM->MapDesign().GetEntrance(mAIPlayer->Team(), unitData->deployArea);
    if (!list || list->empty())
        return -1;
    // At times any entrance of the area is taken, so the route does not always follow from the
    // target; otherwise the nearest one is used.
    if (LRandom::Dice(mControlData->wayPointRandomProb))
        return (*list)[static_cast<std::size_t>(LRandom::RandIndex(static_cast<int32_t>(list->size())))]
            ->Index;
    const MapEntrance* nearest = BattleMapDesign::GetNearestEntrance(*list, target);
    return nearest ? nearest->Index : -1;
}

void ZetagoAI::SendEmoticon(const std::vector<int32_t>& choices)
{
    if (mTeamPlay || choices.empty())
        return;
    const int32_t now = Now();
    // Emoticons asked for during this pause are dropped, not queued.
    if (now < mChatReenableTime)
        return;
    const float delay = LRandom::RandFloat(1.0f, 3.0f);
    const int32_t choice =
        choices[static_cast<std::size_t>(LRandom::RandIndex(static_cast<int32_t>(choices.size())))];
    // The choice is drawn now and captured by value; the timer sends it after the random delay.
    auto alive = mAlive;
    mTimer->Add(
        static_cast<int32_t>(std::floor(delay * 10)),
        [this, alive, choice] {
            if (*alive)
                mHost->SendEmoticon(choice);
        },
        0);
    mChatReenableTime = OstrelLib::LMath::Round(static_cast<float>(now) + delay + 1.0f);
}

void ZetagoAI::AbandonGame(float probability)
{
    if (mTeamPlay || !LRandom::Dice(probability))
        return;
    // From now on Tick makes no decisions and only runs the timer, so the emoticon queued below
    // can still be sent.
    mAbandonGame = true;
    if (LRandom::Dice(mControlData->giveUpChatProb))
        SendEmoticon({4});
}

void ZetagoAI::OnOwnBunkerLost()
{
    // The chat and giving up are rolled separately, so losing a bunker can lead to either, both or
    // neither.
    if (LRandom::Dice(mControlData->allyBunkerDestoryChatProb))
        SendEmoticon({2, 3});
    AbandonGame(mControlData->giveUpDestoryProb);
}

void ZetagoAI::OnEnemyBunkerLost()
{
    if (LRandom::Dice(mControlData->enemyBunkerDestoryChatProb))
        SendEmoticon({5});
}

}  // namespace Torka
