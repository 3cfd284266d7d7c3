/*
 * Runs the card upgrade show: it sends the upgrade request, plays the card animation meanwhile,
 * and then counts the unit's stats up to the new level. Init prepares the datayard and starts
 * request and animation together, so either may finish first. The success answer builds the stat
 * rows from the old level and collects their views in mStatView. PlayCalcStat runs when the
 * animation ends, and again from the answer if that came later. The player can leave only after
 * the answer, and leaving starts the reward motions.
 */
#include "Scripts/UI/DetailInfo/UpgradeUI.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Host/ClipPlayer.h"
#include "Host/ParticleEmitter.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/Render/CameraFovUtil.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Deck/CardItemObj.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUI.h"
#include "Scripts/UI/DetailInfo/Renew/UnitPanel.h"
#include "Scripts/UI/DetailInfo/StatView.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

constexpr const char* kUpgradeClip = "Upgrade_Animation";
// Started by CalcStatRoutine and stopped there when the count ends, or with a fade in Close when
// the count is cut short.
constexpr const char* kUnitStatUpSound = "upgradeStatUp";
// Prefixes of pooled effect names; CreateCardEffect appends the rarity name of the card.
constexpr const char* kGlowBack = "UI/FX/Upgrade/FX_UI_Upgrade_CardGlow_Back_";
constexpr const char* kGlowFront = "UI/FX/Upgrade/FX_UI_Upgrade_CardGlow_Front_";

}  // namespace

void UpgradeUI::ScaleParticlesForScreen(Host::SceneObject& root)
{
    for (Host::ParticleEmitter* emitter : root.GetComponentsInChildren<Host::ParticleEmitter>(true))
        CameraFovUtil::AdjustScale(emitter->Owner().GetTransform());
}

UpgradeUI::UpgradeUI() = default;

// Only the base is copied: the card, the routines and the collected views of the other layer are
// not carried over.
UpgradeUI::UpgradeUI(const UpgradeUI& other) : Cloneable(other) {}

UpgradeUI::~UpgradeUI() = default;

void UpgradeUI::OnDestroy()
{
    mStatView.clear();
    LUILayerBase::OnDestroy();
}

// The parent is the datayard of the screen that opened the show and supplies the unit id and cost;
// it may be null, and the root datayard is used then. The routines stop first, so nothing left
// from an earlier show writes into the new one.
void UpgradeUI::Init(Nimbra::NimbraDatayard* parent, CardItemObj& cardItem, bool useGem,
                     OnResult onPacketResult)
{
    // 1.
    DetailInfoUI::RestartAnchorIndex();
    mRtShowNotify.Stop();
    mAniRoutine.Stop();
    mStatCalcRoutine.Stop();
    mStatView.clear();
    mCardData = cardItem.ItemData();
    mSharedCard = cardItem.SharedCard();
    // Kept as a number because the answer's account is applied while the show runs. The gauge, the
    // stat panel and the reward all count from this level.
    mOldLevel = mCardData->CardLevel();
    mUnitData = mCardData->ChangedUnitData();
    mPacketResult = std::move(onPacketResult);

    // 3. The node first, so that the show's first frame has it; the request follows at once.
    Nimbra::NimbraDatayard* root = parent != nullptr ? parent : NimbraRoot();
    if (root == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), root);
    mDatayard = &node;
    // The callbacks hold a Ref and test it on each call, so a button or an answer arriving after
    // the layer is gone does nothing.
    Host::Ref<UpgradeUI> self = this;
    const auto bind = [self](auto action) {
        return NimbraValue::Function([self, action] {
            if (UpgradeUI* layer = self.Get())
                action(*layer);
        });
    };
    node.Set("Close", bind([](UpgradeUI& l) { l.OnBackButton(); }));
    node.Set("Skip", bind([](UpgradeUI& l) { l.OnSkipButton(); }));
    // Stays false until EnableShowStat, at the animation's stat event or at its end.
    node.Set("ShowStat", false);
    node.Set("UnitId", parent != nullptr ? parent->Get("UnitId") : NimbraValue(std::string()));
    const std::shared_ptr<CardData>& org = mCardData->OrgCardData();
    const bool mirror = org != nullptr && org->cardType2 == CardType2::mirror;
    // A mirror card, or a show opened without a parent, shows "?" instead of a cost.
    node.Set("MpCost", mirror || parent == nullptr ? NimbraValue(std::string("?")) : parent->Get("MpCost"));
    node.Set("SelectTab", NimbraValue::Function([self](const std::string& index) {
                 if (UpgradeUI* layer = self.Get())
                     layer->OnSelectTabButton(index);
             }));
    const std::shared_ptr<CardData>& changed = mCardData->ChangedCardData();
    std::string gradeColor;
    // The table, the row or the changed card may be missing; the colour text then stays empty.
    if (changed != nullptr)
        if (const auto& data = GameData(); data != nullptr)
            if (const auto found = data->CardRarityColorData.find(changed->rarity);
                found != data->CardRarityColorData.end() && found->second != nullptr)
                gradeColor = found->second->color;
    node.Set("Image", changed != nullptr ? changed->image : std::string());
    node.Set("Grade", changed != nullptr ? LobbyUtil::RarityName(changed->rarity) : std::string());
    node.Set("GradeColor", gradeColor);
    node.Set("TargetIcon", changed != nullptr ? LobbyUtil::GetUnitSymbolName(changed->id) : std::string());
    node.Set("CardCountGauge", 0.0f);
    node.Set("CardCount", std::string());
    // These keys run from 1 to 4, while the WeaponType_ keys set in ShowUpgradeStat start at 0.
    for (int32_t i = 1; i <= 4; ++i)
        node.Set(fmt::format("AvailableLevelUpWeapon_{0}", i), true);

    // 4. and 5.
    ScaleParticlesForScreen(Owner());
    LobbyUtil::PlayUISound("cardUpgrade");

    // 2.
    SendUpgradePkt(useGem);
}

// Returns before anything is sent or played when there is no card or no server connection.
// Otherwise the animation starts without waiting for the answer.
void UpgradeUI::SendUpgradePkt(bool useGem)
{
    ServerComm* comm = GetServerComm();
    if (!mCardData || comm == nullptr)
        return;
    C_UpgradeCard request;
    request.CardId = mCardData->OrgCardId();
    request.UseGem = useGem;
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    request.CurrentFaction = lobby != nullptr ? lobby->CurrentFaction() : Faction::none;
    // The block is set before the request goes out and lifted by the last callback passed to Send.
    LobbyFunc::BlockUI(BlockMessageDelaySec);
    Host::Ref<UpgradeUI> self = this;
    comm->Send<S_UpgradeCard>(
        "Upgrade", request,
        [self](const S_UpgradeCard& answer, const std::any&) {
            if (UpgradeUI* layer = self.Get())
                layer->OnUpgradeSuccess(answer);
        },
        [self](int32_t code, const std::any&) {
            if (UpgradeUI* layer = self.Get())
                layer->OnUpgradeError(code);
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
    *mSkiped = false;
    // Both flags are reset before the animation starts, as OnFrameEvent fires each event only
    // while its flag is false.
    mEnableCardCountGauge = false;
    mEnableShowStat = false;
    StartAnimation();
}

void UpgradeUI::StartAnimation()
{
    auto* animation = Owner().GetComponent<Host::ClipPlayer>();
    if (animation == nullptr)
        return;
    animation->Play(kUpgradeClip);
    mAniRoutine.Start(this, AniLoop(
                                animation, kUpgradeClip, [this](float t) { OnFrameEvent(t); },
                                [this] {
                                    // A skip can end the loop before the stat event was reached,
                                    // so the stats are switched on here in any case.
                                    EnableShowStat();
                                    // Set before the count starts. If the answer is still on its
                                    // way, the count finds no views and ends at once, and
                                    // OnUpgradeSuccess sees this flag and counts again with the
                                    // new rows.
                                    mAniFinished = true;
                                    PlayCalcStat();
                                },
                                mSkiped));
}

// The parameters are taken by value because the routine outlives the call that created it. The
// skip flag is shared with OnSkipButton and read at every step. If the clip is not found, the loop
// is left out and onFinished runs straight away.
Host::Routine UpgradeUI::AniLoop(Host::Ref<Host::ClipPlayer> animation, std::string name,
                                 std::function<void(float)> frameEvent, std::function<void()> onFinished,
                                 std::shared_ptr<const bool> skipped)
{
    Host::ClipState* state = animation.Get() != nullptr ? animation.Get()->GetState(name) : nullptr;
    if (state != nullptr) {
        state->time = 0;
        // Read once before the first wait; the state pointer is not used after a wait, and the end
        // pose below looks the state up again.
        const float length = state->Length();
        // The loop keeps its own time: a step is 0.1 s whatever the clip's playing time says.
        float t = 0;
        while (t < length && !*skipped) {
            if (frameEvent)
                frameEvent(t);
            // The frame event may raise the skip flag itself, and this test then saves one more
            // wait.
            if (*skipped)
                break;
            co_yield Host::Wait::Seconds(AniStepSec);
            t += AniStepSec;
        }
        if (Host::ClipPlayer* player = animation.Get())
            if (Host::ClipState* end = player->GetState(name)) {
                // The clip is put on its last frame, so a skipped animation leaves the same
                // picture as one played to the end.
                end->time = end->Length();
                player->Sample();
            }
    }
    if (onFinished)
        onFinished();
}

// Called at 0, 0.1, 0.2 s and so on, so an event fires at the first step past its time, not
// exactly on it. At most one event fires per call: if both are due, the gauge goes first and the
// stats follow at the next step.
void UpgradeUI::OnFrameEvent(float t)
{
    if (t > GaugeEventSec && !mEnableCardCountGauge)
        EnableCardCountGauge();
    else if (t > ShowStatEventSec && !mEnableShowStat)
        EnableShowStat();
}

// The fraction falls from 1 to 0, which shows the cards being used up. The flag keeps later steps
// from starting the drain and the glow again.
void UpgradeUI::EnableCardCountGauge()
{
    mRtShowNotify.Stop();
    mRtShowNotify.FloatLerp(this, 1.0f, 0.0f, GaugeDrainSec, [this](float f) { RefreshCardCountGauge(f); });
    CreateCardEffect();
    mEnableCardCountGauge = true;
}

// Writes the new level at once and the count in proportion: with 50 cards needed, a fraction of
// 0.5 gives "25 / 50" and 0.25 gives "12 / 50", as the cast drops the remainder. Without a level
// row the need is 0.
void UpgradeUI::RefreshCardCountGauge(float fraction)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr || !mCardData)
        return;
    const int32_t target = mOldLevel + 1;
    const std::shared_ptr<CardData>& org = mCardData->OrgCardData();
    const std::shared_ptr<CardLevelData> row =
        org != nullptr ? BattleUtil::GetCardLevelData(org->rarity, target) : nullptr;
    const int32_t need = row != nullptr ? row->needCard : 0;
    node->Set("Level", target);
    node->Set("CardCountGauge", fraction);
    node->Set("CardCount",
              fmt::format("{0} / {1}", static_cast<int32_t>(static_cast<float>(need) * fraction), need));
    node->PropagateChanges(true);
}

// Hangs the back and front glow for the card's rarity on the tagged anchor. The objects belong to
// the pool and go back through ReleaseCardEffects.
void UpgradeUI::CreateCardEffect()
{
    ObjectPool* pool = RenderServices::Pool();
    Host::SceneObject* anchor = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "CardEffect");
    const std::shared_ptr<CardData>& changed = mCardData ? mCardData->ChangedCardData() : nullptr;
    if (pool == nullptr || anchor == nullptr || changed == nullptr)
        return;
    const std::string rarity = LobbyUtil::RarityName(changed->rarity);
    for (const char* prefix : {kGlowBack, kGlowFront})
        if (Host::SceneObject* glow = pool->AcquireObject(prefix + rarity, &anchor->GetTransform()))
            CameraFovUtil::AdjustScale(glow->GetTransform());
}

int32_t UpgradeUI::CardEffectCount() const
{
    Host::SceneObject* anchor = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "CardEffect");
    return anchor != nullptr ? anchor->ChildCount() : 0;
}

void UpgradeUI::ReleaseCardEffects()
{
    ObjectPool* pool = RenderServices::Pool();
    Host::SceneObject* anchor = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "CardEffect");
    if (pool == nullptr || anchor == nullptr)
        return;
    // Runs from the last child down, so a child that leaves the anchor on release does not shift
    // the ones still to come.
    for (int32_t i = anchor->ChildCount() - 1; i >= 0; --i)
        pool->ReleaseObject(&anchor->GetChild(i));
}

void UpgradeUI::EnableShowStat()
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        node->Set("ShowStat", true);
        node->PropagateChanges(true);
    }
    // The drain is stopped before the zero is written; its next step would otherwise put a larger
    // count back.
    mRtShowNotify.Stop();
    RefreshCardCountGauge(0);
    mEnableShowStat = true;
}

void UpgradeUI::PlayCalcStat()
{
    // Close does not stop the animation routine, so the animation can end during a smooth close; a
    // count started then would play its sound again after Close had stopped it.
    if (IsClosing() && SmoothClosing())
        return;
    mCalcDone = false;
    Host::Ref<UpgradeUI> self = this;
    // The routine gets its own copy of the list, so selecting a tab during the count can add to
    // mStatView without disturbing the loop. Views added later are not part of this count.
    mStatCalcRoutine.Start(this, CalcStatRoutine(mStatView, [self] {
                               if (UpgradeUI* layer = self.Get())
                                   layer->mCalcDone = true;
                           }));
}

Host::Routine UpgradeUI::CalcStatRoutine(std::vector<Host::Ref<StatView>> views, std::function<void()> onDone)
{
    LobbyUtil::PlayUISound(kUnitStatUpSound);
    // Every view is started before the first check, since PlayCalcStat clears or sets the
    // completion flag that the check reads.
    for (const Host::Ref<StatView>& view : views)
        if (StatView* v = view.Get())
            v->PlayCalcStat();
    // A view destroyed during the count is taken as complete, otherwise the wait would never end.
    // An empty list is complete as well.
    const auto complete = [&views] {
        return std::all_of(views.begin(), views.end(), [](const Host::Ref<StatView>& view) {
            const StatView* v = view.Get();
            return v == nullptr || v->IsCompleteCalc();
        });
    };
    while (!complete())
        co_yield nullptr;
    LobbyUtil::StopUISound(kUnitStatUpSound, 0);
    if (onDone)
        onDone();
}

std::vector<StatView*> UpgradeUI::StatViews() const
{
    std::vector<StatView*> views;
    for (const Host::Ref<StatView>& view : mStatView)
        if (StatView* v = view.Get())
            views.push_back(v);
    return views;
}

// Selecting a tab again can hand over a widget that is already kept; it is added only once, so a
// count does not start it twice.
void UpgradeUI::CollectViews(const std::vector<StatView*>& views)
{
    for (StatView* view : views)
        if (std::none_of(mStatView.begin(), mStatView.end(),
                         [view](const Host::Ref<StatView>& kept) { return kept.Get() == view; }))
            mStatView.emplace_back(view);
}

// From here on the back button works, because mPacketReceived is set first.
void UpgradeUI::OnUpgradeSuccess(const S_UpgradeCard& answer)
{
    mPacketReceived = true;
    // The rows read the card's old level: built before the new account is applied.
    ShowUpgradeStat();
    mFactionLevelUp = answer.FactionLevelChanged;
    if (answer.Account != nullptr)
        AccountExt::ApplyToTorkaAccount(answer.Account);
    // Called through a copy, so the function stays alive even if the call replaces mPacketResult.
    if (OnResult result = mPacketResult)
        result(true);
    // Comes after the account was applied, so the deck's cards are refreshed from the new state.
    if (LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
        if (DeckUI* deck = lobby->GetTab<DeckUI>())
            deck->RefreshCards();
    // An answer slower than the animation: its rows count up now.
    if (mAniFinished)
        PlayCalcStat();
}

// A negative code closes the show without an error message. Closing goes directly through Close
// and not through OnBackButton, so no reward motion plays.
void UpgradeUI::OnUpgradeError(int32_t code)
{
    mPacketReceived = true;
    if (code >= 0)
        LobbyUtil::ShowGenericError();
    Close(true);
    if (OnResult result = mPacketResult)
        result(false);
}

// Builds the unit's panel and fills the stat rows and weapon tabs from it. Each missing piece,
// from the datayard to the document element, ends the method early and leaves the remaining keys
// unset.
void UpgradeUI::ShowUpgradeStat()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    // The value need not be text: Text() is tested for null before it is read.
    const NimbraValue unitValue = node->Get("UnitId");
    const std::string unitId = unitValue.Text() != nullptr ? *unitValue.Text() : std::string();
    const auto& data = GameData();
    const BattleDatasheet* sheet = data != nullptr ? data->BattleDatasheet.get() : nullptr;
    if (sheet == nullptr)
        return;
    const auto unit = sheet->UnitData.find(unitId);
    if (unit == sheet->UnitData.end() || unit->second == nullptr)
        return;
    mUnitData = unit->second;

    // 1. The panel at the card's old level.
    const std::shared_ptr<const UnitInfoDocument> document = UnitInfoDocument::UnitInfo();
    const pugi::xml_node element =
        document != nullptr ? document->FindElement("Card", unitId) : pugi::xml_node();
    if (!element)
        return;
    // Built at the old level with faction level 0 and no affecting skill effects, so each row
    // holds the value before the upgrade and the gain to the next level. The panel is kept as a
    // member because later tab selections read their weapons from it.
    mUnitPanel =
        document->BuildUnitPanel(element, unitId, mOldLevel, 0, std::make_shared<std::vector<std::string>>());
    if (mUnitPanel == nullptr)
        return;

    // 2. The level-up rows of the unit.
    DetailInfoUI::RestartAnchorIndex();
    if (const StatPanelElement* stats = mUnitPanel->StatPanelElement()) {
        std::vector<StatView*> views;
        // Rows that do not grow with the level are left out of the show.
        for (const std::unique_ptr<BaseStat>& stat : stats->StatStorage())
            if (stat->IsLevelUpStat())
                DetailInfoUI::RefreshOneStat(*node, *stat, nullptr, true, &views, {}, false);
        CollectViews(views);
        node->Set("StatCount", stats->StatCount());
    }

    // 3. The weapon tabs.
    const WeaponPanelElement* weapons = mUnitPanel->WeaponPanelElement();
    node->Set("HasWeapon", weapons != nullptr);
    if (weapons == nullptr)
        return;
    for (std::size_t i = 0; i < weapons->WeaponStorage().size(); ++i)
        node->Set(fmt::format("WeaponType_{0}", i), weapons->WeaponStorage()[i]->TabName());
    // Opening the first tab here puts its views into mStatView, so they count up together with the
    // unit's rows.
    OnSelectTabButton("0");
}

// Takes the tab's zero-based index as text. With two weapons "0" and "1" are accepted, while "2"
// or a negative result is ignored and the current tab stays.
void UpgradeUI::OnSelectTabButton(const std::string& indexText)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const WeaponPanelElement* weapons = mUnitPanel != nullptr ? mUnitPanel->WeaponPanelElement() : nullptr;
    const int32_t index = DetailInfoUI::TabIndex(indexText);
    if (node == nullptr || weapons == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= weapons->WeaponStorage().size())
        return;
    Host::SceneObject* anchor = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "AnchorStatWeaponInfo");
    if (anchor == nullptr)
        return;
    const Weapon& weapon = *weapons->WeaponStorage()[static_cast<std::size_t>(index)];
    Nimbra::NimbraDatayard* atkInfo = DetailInfoUI::CreateAtkInfoObj(*node, anchor->GetTransform());
    if (atkInfo == nullptr)
        return;
    DetailInfoUI::InitWeaponStat(&anchor->GetTransform());
    DetailInfoUI::RestartAnchorIndex();
    // The first tab counts up with the unit's rows; the others show their final values at once.
    const bool done = index != 0;
    std::vector<StatView*> views;
    // Besides the level-up rows, a common row that cannot attack is kept too, although it has no
    // gain to show.
    for (const std::unique_ptr<BaseStat>& stat : weapon.StatStorage()) {
        const auto* common = dynamic_cast<const CommonStat*>(stat.get());
        if (stat->IsLevelUpStat() || (common != nullptr && common->CantAttack()))
            DetailInfoUI::RefreshOneStat(*atkInfo, *stat, &weapon, true, &views, {}, done);
    }
    // These views go straight to the final value, as the count belongs to the first tab.
    if (done)
        for (StatView* view : views)
            view->CompleteAtOnce();
    CollectViews(views);
    node->Set("WeaponStatCount", weapon.StatCount());
    node->Set("WeaponTabIndex", index);
    node->Set("WeaponName", weapon.WeaponName());
    node->PropagateChanges(true);
}

// Only raises the shared flag. AniLoop sees it at its next step, at most one step length later,
// then shows the end pose and starts the count; the count itself is not skipped.
void UpgradeUI::OnSkipButton()
{
    *mSkiped = true;
}

// Ignored while the answer is outstanding, so the show cannot be left before the result is known,
// and ignored again once closing has begun.
void UpgradeUI::OnBackButton()
{
    // 1.
    if (!mPacketReceived || IsClosing())
        return;
    // 2.
    if (auto* animation = Owner().GetComponent<Host::ClipPlayer>())
        animation->Stop();
    // The glows go back to the pool before the layer closes, while their anchor can still be
    // found.
    ReleaseCardEffects();
    // 3.
    LUILayerBase::OnBackButton();
    // 4.
    PlayRewardMotion();
    // 5.
    if (mFactionLevelUp)
        if (LobbyMotion* motion = GetLobbyMotion()) {
            LobbyFunc::BlockUI(BlockMessageDelaySec);
            motion->QueueFactionLevelUp();
        }
}

// A shared card pays gems from the shared faction table, any other card pays experience from the
// level row of its rarity. A missing row means no motion.
void UpgradeUI::PlayRewardMotion()
{
    LobbyMotion* motion = GetLobbyMotion();
    const auto& data = GameData();
    if (motion == nullptr || data == nullptr || !mCardData)
        return;
    // Derived from the stored old level, since the account already holds the upgrade by now: a
    // card raised from 4 to 5 is paid by the row for level 5.
    const int32_t next = mOldLevel + 1;
    if (mSharedCard) {
        for (const auto& row : data->SharedFactionLevelUpReward)
            if (row != nullptr && row->level == next) {
                motion->PlayGemMotion(row->eliteCardGem);
                break;
            }
        // A shared card ends here even when no row matched, so it never pays experience.
        return;
    }
    const std::shared_ptr<CardData>& org = mCardData->OrgCardData();
    if (org == nullptr)
        return;
    if (const std::shared_ptr<CardLevelData> row = BattleUtil::GetCardLevelData(org->rarity, next))
        motion->PlayExpMotion(row->getExp);
}

void UpgradeUI::Close(bool immediate)
{
    // Stopping the routine skips the line at its end that silences the counting sound, so the
    // sound is stopped here.
    mStatCalcRoutine.Stop();
    LobbyUtil::StopUISound(kUnitStatUpSound, StatUpFadeSec);
    // The unit detail that opened the show has closed by now: the layers the show hid come back here.
    ShowOccludedLayers();
    LUILayerBase::Close(immediate);
}

}  // namespace Torka
