/*
 * Builds the arena ladder and its reward popup by publishing values from the game data tables to
 * data nodes. Init fills a grid with entries in arena number order, and an entry binds the
 * functions that its reward and card buttons call. Placement comes later: OnLateUpdate lets some
 * frames pass, then InitPosition stacks the entries by their heights, sets the first scroll offset
 * and, if the arena changed, starts the ArenaMotion routine. That routine and Close share mBlocked
 * and mMoving, so whichever ends the motion also clears them. The popup takes the pressed entry's
 * node as its data parent.
 */
#include "Scripts/UI/ArenaInfoUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/AssetStore.h"
#include "Host/ParticleEmitter.h"
#include "Host/Routine.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/BattleUtilTables.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/Render/CameraFovUtil.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUIParam.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Tooltip/Tooltip.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;
using OstrelLib::Engine::LUILayerBase;

constexpr const char* kGlowEffect = "UI/FX/Upgrade/FX_UI_Upgrade_FrameGlow_Battlefield";
constexpr const char* kRewardTemplate = "Arena_RewardInfo";
// The ladder rests on the previous arena for kPauseSec, then scrolls for kScrollSec whatever the
// distance. kGlowSec is how long input stays blocked after the glow starts.
constexpr float kPauseSec = 1.0f;
constexpr float kScrollSec = 0.5f;
constexpr float kGlowSec = 1.0f;
// The glow's particles are drawn for an entry 512 units high.
constexpr float kGlowBaseHeight = 512.0f;
// Late updates that pass before the entries are placed: calls one to five only count, the sixth
// runs InitPosition.
constexpr int32_t kWaitFrames = 5;

// The static local runs its lambda on the first call and never again, so reopening the ladder
// doesn't register the component twice. Init calls this before the grid adds the items that are
// asked for an ArenaUnitInfoUI.
void RegisterComponents()
{
    static const bool registered = [] {
        Host::AssetStore::RegisterComponent<ArenaUnitInfoUI>("ArenaUnitInfoUI");
        return true;
    }();
    (void)registered;
}

// Takes the count as text so that whole counts and the rate-scaled real numbers of the reward
// popup share one path.
std::string CardCountTextOrId(const std::string& count)
{
    const OstrelLib::LStringParam param("CardCount", count);
    return SystemTextOrId("CardCount", &param);
}

// The number as the invariant culture writes a real number: no trailing ".0" for whole values.
std::string RealNumber(float value)
{
    return fmt::format("{}", value);
}

// An entry's "Background" texture widget.
Host::Widget* Background(const ArenaUnitInfoUI& entry)
{
    // A null from here becomes 0 in Height and BgLocalPositionY, so an entry without the texture
    // still takes up the interval in the stack.
    Host::SceneObject* bg = entry.Owner().Find("Background");
    return bg != nullptr ? bg->GetComponent<Host::Widget>() : nullptr;
}

// The height the tagged scroll view shows: its widget's height (0 without one).
float PanelHeight(const Host::SceneObject& panel)
{
    const Host::Widget* widget = panel.GetComponent<Host::Widget>();
    return widget != nullptr ? widget->Height : 0.0f;
}

// The pooled instance when the pool exists, else a plain one under parent.
Host::SceneObject* AcquireEffect(const std::string& path, Host::Transform& parent)
{
    if (ObjectPool* pool = RenderServices::Pool())
        return pool->AcquireObject(path, &parent);
    return OstrelLib::LUtil::Instantiate(path, &parent);
}

void ScaleStartSize(Host::SceneObject& object, float factor)
{
    if (auto* emitter = object.GetComponent<Host::ParticleEmitter>())
        emitter->startSize *= factor;
}

}  // namespace

// ---- One entry

std::pair<std::string, std::string> ArenaUnitInfoUI::SplitLeagueLevel(const std::string& leagueLevel)
{
    // Without a "0" the whole text is the name and the grade is empty.
    const std::size_t at = leagueLevel.find('0');
    if (at == std::string::npos)
        return {leagueLevel, std::string()};
    // The grade ends before a second "0" and the rest is dropped: "a01b02" gives "a" and "1b". If
    // the first "0" is the last character, the grade is empty.
    const std::size_t next = leagueLevel.find('0', at + 1);
    return {leagueLevel.substr(0, at),
            leagueLevel.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1)};
}

std::vector<std::string> ArenaUnitInfoUI::ArenaCards(Faction faction, ArenaType arenaType)
{
    std::vector<std::string> cards;
    const auto& data = GetGameData();
    if (data == nullptr || data->BattleDatasheet == nullptr)
        return cards;
    const std::shared_ptr<Account>& account = GetAccount();
    // Gathered once before the table is walked, because the belongs test below runs for many
    // cards.
    std::vector<UnitFaction> shared;
    if (account != nullptr)
        for (const SharedCardUnitFaction& entry : account->GetSharedCardUnitFactions(faction))
            shared.push_back(entry.UnitFaction);
    // The faction's own prefix is enough. Another card needs two things: the account has an entry
    // for its unit faction, and that unit faction is in the list for this faction. Without an
    // account just the prefix test can pass.
    const auto belongs = [&](const std::string& id) {
        if (BattleUtil::GetFactionPrefix(id) == faction)
            return true;
        const UnitFaction unitFaction = BattleUtil::GetUnitFactionPrefix(id);
        return account != nullptr && account->GetSharedCardUnitFactionOrNull(unitFaction) != nullptr &&
               std::find(shared.begin(), shared.end(), unitFaction) != shared.end();
    };
    // One pass over the card table per rarity gives the grouping without a sort. A card whose
    // rarity isn't in this list is left out.
    for (const CardRarity rarity :
         {CardRarity::common, CardRarity::rare, CardRarity::elite, CardRarity::epic})
        for (const auto& [id, card] : data->BattleDatasheet->CardData)
            if (card != nullptr && card->showInDeck && card->arena == arenaType && card->rarity == rarity &&
                belongs(card->id))
                cards.push_back(card->id);
    return cards;
}

void ArenaUnitInfoUI::Refresh(Host::Transform* arenaRewardAnchor, Faction faction, ArenaType arenaType)
{
    Nimbra::NimbraDatayard* node = GetComponent<Nimbra::NimbraDatayard>();
    mArenaData = LobbyUtil::FindArena(arenaType);
    if (node == nullptr || mArenaData == nullptr)
        return;
    // Not bound until the arena's row is found. An entry without a row therefore keeps a null
    // node, and ArenaMotion tests for that before it triggers the entry's animation.
    mDatayard = node;
    const ArenaData& row = *mArenaData;
    const bool isLeague = row.leagueLevel != LeagueLevel::none;
    // The three league values are set for league arenas alone, while IsLeague is set either way,
    // so the view can tell the two kinds apart.
    if (isLeague) {
        const std::string level(OstrelLib::LEnum<LeagueLevel>::ToString(row.leagueLevel));
        const auto [name, grade] = SplitLeagueLevel(level);
        node->Set("LeagueLevel", level);
        node->Set("LeagueName", name);
        node->Set("LeagueGrade", grade);
    }
    node->Set("CardLevelCap", LobbyUtil::GetArenaLevelCapString(arenaType));
    node->Set("MapIndex", BattleUtil::GetArenaMapIndex(arenaType));
    node->Set("ArenaNum", static_cast<int32_t>(arenaType));
    node->Set("IsTutorial", arenaType == ArenaType::arena_0);
    node->Set("IsLeague", isLeague);
    const OstrelLib::LStringParam point("Value", std::to_string(row.needPoint));
    node->Set("NeedPoint", SystemTextOrId("IncreaseBack", &point));
    Host::Ref<ArenaUnitInfoUI> self = this;
    Host::Ref<Host::SceneObject> anchor =
        arenaRewardAnchor != nullptr ? &arenaRewardAnchor->Owner() : nullptr;
    // The function runs at a later press, so it holds Refs and resolves them then. If the entry no
    // longer resolves, nothing happens; a missing anchor is passed on as null, and
    // OnShowRewardInfo then opens nothing.
    node->Set("ShowRewardInfo", NimbraValue::Function([self, anchor] {
                  ArenaUnitInfoUI* entry = self.Get();
                  Host::SceneObject* at = anchor.Get();
                  if (entry != nullptr)
                      entry->OnShowRewardInfo(at != nullptr ? &at->GetTransform() : nullptr);
              }));

    // The cards the arena unlocks.
    const std::vector<std::string> cards = ArenaCards(faction, arenaType);
    // Rounds up to whole rows: 9 cards give (9 + 3) / 4 = 3, 8 cards give 11 / 4 = 2, and no cards
    // give 0.
    node->Set("RowCount", static_cast<int32_t>((cards.size() + CardCountInRow - 1) / CardCountInRow));
    Nimbra::NimbraGrid* grid = Nimbra::NimbraDatayardExt::FindGrid(*node, "ArenaInfoUnitCard");
    if (grid == nullptr)
        return;
    const auto& data = GetGameData();
    for (const std::string& id : cards) {
        Nimbra::NimbraDatayard* item = grid->AddItem();
        if (item == nullptr)
            break;
        // The game data and datasheet need no null check here, since ArenaCards returns no ids
        // without them and the loop doesn't run. at() throws for an id that isn't a key, so the
        // table must be keyed by the cards' own ids.
        const std::shared_ptr<CardData>& card = data->BattleDatasheet->CardData.at(id);
        item->Set("CardImage", card->image);
        item->Set("CardRarity", std::string(OstrelLib::LEnum<CardRarity>::ToString(card->rarity)));
        const auto start = data->CardStartLevelData.find(card->rarity);
        // A rarity without a start level row opens the unit detail at level 1.
        const int32_t level =
            start != data->CardStartLevelData.end() && start->second != nullptr ? start->second->level : 1;
        // Captured by copy: id refers into the local cards vector, which is gone by the time a
        // card is pressed.
        item->Set("SelectUnitImg", NimbraValue::Function([id, level] {
                      LobbyUtil::PlayButtonSound(false);
                      DetailInfoUnitUIParam param(DetailInfoUnitUIAccess::Arena, id, level);
                      DetailInfoUnitUI::Open(param.InitArena());
                  }));
    }
    grid->Reposition();
}

float ArenaUnitInfoUI::Height() const
{
    const Host::Widget* bg = Background(*this);
    return bg != nullptr ? bg->Height : 0.0f;
}

float ArenaUnitInfoUI::BgLocalPositionY() const
{
    const Host::Widget* bg = Background(*this);
    return bg != nullptr ? bg->Owner().GetTransform().LocalPosition().y : 0.0f;
}

void ArenaUnitInfoUI::OnShowRewardInfo(Host::Transform* anchor)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (anchor == nullptr || manager == nullptr || mArenaData == nullptr)
        return;
    // Played after the checks, so a press that can't open the detail stays silent.
    LobbyUtil::PlayButtonSound(false);
    ArenaRewardInfoUI* popup = manager->AddLayer<ArenaRewardInfoUI>(kRewardTemplate);
    // The row is read during this call and not kept by the popup, so a plain reference is enough.
    popup->Refresh(mDatayard.Get(), anchor, *mArenaData);
}

// ---- The ladder

ArenaInfoUI::~ArenaInfoUI() = default;

// Fills the ladder but doesn't place it; positions follow some frames later in InitPosition.
// Without the grid it returns with "Close" already bound, so the empty layer can still be shut.
void ArenaInfoUI::Init(Nimbra::NimbraDatayard* dataParent, Faction faction, ArenaType arenaNum,
                       ArenaType prevArenaNum, std::function<void()> onClose)
{
    RegisterComponents();
    // 1.
    mOnClose = std::move(onClose);
    mArenaType = arenaNum;
    mPrevArenaType = prevArenaNum;
    // Reset together: the flag lets OnLateUpdate work again and the counter restarts its wait.
    IsInitPositionFlag = false;
    mTempTestIndex = 0;
    // 2.
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), dataParent != nullptr ? dataParent : NimbraRoot());
    mDatayard = &node;
    Nimbra::BindAction<LUILayerBase>(node, "Close", *this, &LUILayerBase::OnBackButton);
    // 3.
    Host::SceneObject* anchorObject = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "ArenaRewardAnchor");
    // May be null, in which case the ladder still builds but the reward buttons open nothing.
    Host::Transform* anchor = anchorObject != nullptr ? &anchorObject->GetTransform() : nullptr;
    Nimbra::NimbraGrid* grid = Nimbra::NimbraDatayardExt::FindGrid(node, "ArenaInfoUnit");
    if (grid == nullptr)
        return;
    // Input waits for the scroll only when the ladder can scroll: blocking before the grid and the panel
    // are known would leave a ladder without them blocked for good.
    if (mArenaType != mPrevArenaType &&
        Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "ArenaInfoScrollView") != nullptr) {
        LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
        // Remembered so that Close can lift the block if the layer goes before ArenaMotion has
        // finished.
        mBlocked = true;
    }
    // 4.
    const auto& data = GetGameData();
    // The loop counter serves as the arena number, so arenas are taken to run from 0 without gaps.
    // The order of adding matters too, because InitPosition and ArenaMotion compare an entry's
    // index in the vector with the arena number.
    const int32_t count = data != nullptr ? static_cast<int32_t>(data->ArenaData.size()) : 0;
    for (int32_t n = 0; n < count; ++n) {
        Nimbra::NimbraDatayard* item = grid->AddItem();
        ArenaUnitInfoUI* entry = item != nullptr ? item->GetComponent<ArenaUnitInfoUI>() : nullptr;
        if (entry == nullptr)
            continue;
        entry->Refresh(anchor, faction, static_cast<ArenaType>(n));
        mArenaUnitInfoUIStorage.emplace_back(entry);
    }
    // 5.
    AdjustSafeArea();
    // 6.
    if (mArenaType > mPrevArenaType)
        LobbyUtil::PlayUISound("battleFieldUp");
    else if (mArenaType < mPrevArenaType)
        LobbyUtil::PlayUISound("battleFieldDown");
}

// Adds to the current offsets instead of setting them, so a second call on the same layer would
// shift the widgets again; Init calls it once. Both moves "iosX_Both" and "iosX_Bottom", Bottom
// moves just the latter, and other results move neither.
void ArenaInfoUI::AdjustSafeArea()
{
    const LobbyUtil::ENotchType notch = LobbyUtil::IsDiffrentFromSafeArea();
    const auto widgetOf = [this](const char* tag) {
        Host::SceneObject* object = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), tag);
        return object != nullptr ? object->GetComponent<Host::Widget>() : nullptr;
    };
    if (notch == LobbyUtil::ENotchType::Both)
        if (Host::Widget* both = widgetOf("iosX_Both")) {
            both->AnchorOffsets.w -= 100;
            both->AnchorOffsets.y += 50;
            both->UpdateAnchors();
        }
    if (notch == LobbyUtil::ENotchType::Bottom || notch == LobbyUtil::ENotchType::Both)
        if (Host::Widget* bottom = widgetOf("iosX_Bottom")) {
            bottom->AnchorOffsets.y += 50;
            bottom->UpdateAnchors();
        }
}

void ArenaInfoUI::OnLateUpdate()
{
    // Placement happens once per Init. After a close the entries have been dropped, so there is
    // nothing left to place.
    if (IsInitPositionFlag || mClosed)
        return;
    if (mTempTestIndex < kWaitFrames) {
        ++mTempTestIndex;
        return;
    }
    InitPosition();
}

// Walks the entries upwards with h as the running height of the stack. An entry is placed at h,
// and its centre is taken as half its height below that. With an interval of 10 and two entries
// 500 high, the positions are 510 and 1020 and the centres 260 and 770. a keeps the centre of the
// previous arena, b that of the new one.
void ArenaInfoUI::InitPosition()
{
    const auto& data = GetGameData();
    const float interval =
        data != nullptr && data->ShowUiData != nullptr ? data->ShowUiData->arenaInfoInterval : 0;
    float h = 0;
    float a = 0;
    float b = 0;
    for (std::size_t i = 0; i < mArenaUnitInfoUIStorage.size(); ++i) {
        ArenaUnitInfoUI* entry = mArenaUnitInfoUIStorage[i].Get();
        if (entry == nullptr)
            continue;
        h += interval + entry->Height();
        entry->Owner().GetTransform().SetLocalPosition({0, h, 0});
        if (static_cast<int32_t>(i) == static_cast<int32_t>(mArenaType))
            b = h - entry->HalfHeight();
        if (static_cast<int32_t>(i) == static_cast<int32_t>(mPrevArenaType))
            a = h - entry->HalfHeight();
    }
    // Set before the panel lookup, so a layer without the scroll view doesn't lay out its entries
    // again on each late update.
    IsInitPositionFlag = true;
    Host::SceneObject* panel = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "ArenaInfoScrollView");
    if (panel == nullptr)
        return;
    const float half = PanelHeight(*panel) * 0.5f;
    // Adding half the panel's height aims at the middle of the view, and the clamp keeps the
    // offset within the stack. For a panel 800 high and the centres 260 and 770 in a stack of
    // 1020, the start is 660, while the target 1170 is cut to 1020.
    const float startOffset = std::clamp(a + half, 0.0f, h);
    SetScroll(startOffset);
    if (mArenaType != mPrevArenaType) {
        // Set before the routine starts, so IsMoving already answers true during its opening
        // pause.
        mMoving = true;
        mArenaMotion.Start(this, ArenaMotion(startOffset, std::clamp(b + half, 0.0f, h)));
    }
}

void ArenaInfoUI::SetScroll(float offset)
{
    // The panel moves down by the offset while its view keeps its place: the content scrolls.
    if (Host::SceneObject* panel = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "ArenaInfoScrollView"))
        panel->GetTransform().SetLocalPosition({0, -offset, 0});
}

// Runs over many frames: block, pause, scroll, the entry's animation event, the glow after a rise,
// then the release of input. Close can stop it at a yield, and the lines after that yield don't
// run, so Close does the same release itself.
Host::Routine ArenaInfoUI::ArenaMotion(float startOffset, float targetOffset)
{
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    mBlocked = true;
    co_yield Host::Wait::Seconds(kPauseSec);
    const bool up = targetOffset >= startOffset;
    float elapsed = 0;
    while (true) {
        // Progress follows time, not frame count. Going from 660 to 1020, 0.25 of the 0.5 seconds
        // gives 840. Saturate caps the share at 1, so a long frame lands on the target and doesn't
        // run past it.
        elapsed += GetWorld().DeltaTime();
        float offset = OstrelLib::LMath::Lerp(startOffset, targetOffset,
                                              OstrelLib::LMath::Saturate(elapsed / kScrollSec));
        // The test turns with the direction of travel. Equal offsets count as up and end the loop
        // on its first pass.
        const bool reached = up ? offset >= targetOffset : offset <= targetOffset;
        if (reached)
            offset = targetOffset;
        SetScroll(offset);
        if (reached)
            break;
        co_yield nullptr;
    }
    const auto index = static_cast<std::size_t>(mArenaType);
    // An index past the stored entries gives null, which skips the animation and the glow but
    // still reaches the release of input below.
    ArenaUnitInfoUI* target =
        index < mArenaUnitInfoUIStorage.size() ? mArenaUnitInfoUIStorage[index].Get() : nullptr;
    if (target != nullptr && target->Datayard() != nullptr)
        target->Datayard()->TriggerEvent("ArenaInfoUnitAni", {NimbraValue(true)});
    // A downward scroll skips both the glow and its wait, so input returns straight after the
    // animation event.
    if (up && target != nullptr) {
        AttachEffect(*target);
        co_yield Host::Wait::Seconds(kGlowSec);
    }
    LobbyFunc::UnblockUI();
    mBlocked = false;
    mMoving = false;
}

void ArenaInfoUI::AttachEffect(ArenaUnitInfoUI& entry)
{
    Host::SceneObject* anchor = Nimbra::NimbraTagFindExt::FindNimbraTag(entry.Owner(), "Anchor_Effect");
    if (anchor == nullptr)
        return;
    // Moves the anchor to the height of the entry's background, so the glow, placed at the
    // anchor's origin, lines up with it.
    anchor->GetTransform().SetLocalPosition({0, entry.BgLocalPositionY(), 0});
    Host::SceneObject* glow = AcquireEffect(kGlowEffect, anchor->GetTransform());
    if (glow == nullptr)
        return;
    CameraFovUtil::AdjustScale(glow->GetTransform());
    glow->GetTransform().SetLocalPosition({0, 0, 0});
    // An entry 768 high gives 768 / 512 = 1.5, so its particles start half as large again.
    const float factor = entry.Height() / kGlowBaseHeight;
    ScaleStartSize(*glow, factor);
    // Reaches the direct children alone; emitters nested deeper keep their start size.
    for (int32_t i = 0; i < glow->ChildCount(); ++i)
        ScaleStartSize(glow->GetChild(i), factor);
    Host::UIToolkit::ParentChanged(*glow);
}

void ArenaInfoUI::Close(bool immediate)
{
    // Together with mClosed this keeps a repeated call from running onClose a second time.
    if (SmoothClosing() || mClosed)
        return;
    mClosed = true;
    mArenaUnitInfoUIStorage.clear();
    mArenaMotion.Stop();
    mMoving = false;
    // A routine stopped midway never gets to its own UnblockUI, so the block has to be lifted here
    // or input would stay blocked after the layer is gone.
    if (mBlocked)
        LobbyFunc::UnblockUI();
    mBlocked = false;
    // Taken first: the layer may go with its close.
    const std::function<void()> onClose = std::move(mOnClose);
    // A moved-from std::function is valid but its content is unspecified, hence the explicit
    // reset.
    mOnClose = nullptr;
    LUILayerBase::Close(immediate);
    if (onClose)
        onClose();
}

// ---- The reward detail

void ArenaRewardInfoUI::Refresh(Nimbra::NimbraDatayard* dataParent, Host::Transform* parentTm,
                                const ArenaData& arenaData)
{
    // 1.
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), dataParent != nullptr ? dataParent : NimbraRoot());
    mDatayard = &node;
    Nimbra::BindAction<LUILayerBase>(node, "Close", *this, &LUILayerBase::OnBackButton);
    node.Set("WinGold", arenaData.winGold);
    node.Set("LimitCount", arenaData.limitCount);
    const auto& data = GetGameData();
    // The lambdas below use data without a check and rely on this return. Without game data the
    // popup shows just the gold and the limit.
    if (data == nullptr)
        return;
    // A crate's picture, card count and contents tooltip on a node.
    const auto publishBox = [&data](Nimbra::NimbraDatayard& box, const BoxGradeData& grade,
                                    const std::shared_ptr<RewardBoxData>& crate) {
        box.Set("BoxImage", fmt::format("RewardBox_{0}", grade.boxAsset));
        box.Set("CardCount", CardCountTextOrId(std::to_string(crate->totalCardCount)));
        // The node is resolved at the press, while the crate is captured as a shared_ptr, which
        // keeps its row alive for as long as the function exists.
        Host::Ref<Nimbra::NimbraDatayard> at(&box);
        box.Set("ShowBoxInfo", NimbraValue::Function([at, crate] {
                    if (Nimbra::NimbraDatayard* pressed = at.Get())
                        Tooltip::ShowRewardBoxTooltip(&pressed->Owner(), *crate);
                }));
        (void)data;
    };
    const auto findGrade = [&data](const std::string& grade) -> std::shared_ptr<BoxGradeData> {
        // The grade text is not taken to be the map's key, so the rows are searched and the first
        // match wins.
        for (const auto& [key, row] : data->BoxGradeData)
            if (row != nullptr && row->grade == grade)
                return row;
        return nullptr;
    };
    // Needs both arena and grade to match. League crates are looked up under ArenaType::none, the
    // arena's own crates under its number.
    const auto findCrate = [&data](ArenaType arena,
                                   const std::string& grade) -> std::shared_ptr<RewardBoxData> {
        for (const auto& [key, row] : data->RewardBoxList)
            if (row != nullptr && row->arena == arena && row->grade == grade)
                return row;
        return nullptr;
    };
    // 2.
    if (arenaData.leagueLevel != LeagueLevel::none)
        if (Host::SceneObject* tagged =
                Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "LeagueRewardBoxInfo"))
            if (const std::shared_ptr<BoxGradeData> grade = findGrade(arenaData.leagueRewardId))
                if (const std::shared_ptr<RewardBoxData> crate = findCrate(ArenaType::none, grade->grade))
                    publishBox(Nimbra::NimbraDatayard::Install(*tagged, &node), *grade, crate);
    // 3.
    if (Nimbra::NimbraGrid* grid = Nimbra::NimbraDatayardExt::FindGrid(node, "ArenaRewardInfo")) {
        // True if any league arena gives this grade as its league reward. Such grades stay out of
        // the grid below even when the popup shows an arena outside the leagues.
        const auto isLeagueReward = [&data](const std::string& grade) {
            for (const auto& [arena, row] : data->ArenaData)
                if (row != nullptr && row->leagueLevel != LeagueLevel::none && row->leagueRewardId == grade)
                    return true;
            return false;
        };
        for (const auto& [key, grade] : data->BoxGradeData) {
            if (grade == nullptr || !grade->showRewardInfo || isLeagueReward(grade->grade))
                continue;
            const std::shared_ptr<RewardBoxData> crate = findCrate(arenaData.arena, grade->grade);
            // A grade that has no crate for this arena gets no item, so the grid has no blank
            // cells for it.
            if (crate == nullptr)
                continue;
            if (Nimbra::NimbraDatayard* item = grid->AddItem())
                publishBox(*item, *grade, crate);
        }
        grid->Reposition();
    }
    // 4.
    if (parentTm != nullptr) {
        // The layer was added through the layer manager, so it is moved under the entry's reward
        // anchor here and set to the anchor's origin.
        Owner().SetParent(&parentTm->Owner(), false);
        GetTransform().SetLocalPosition({0, 0, 0});
        Host::UIToolkit::ParentChanged(Owner());
    }
    // 5.
    const auto give = data->CardGiveAndTakeData.find(arenaData.arena);
    // Without a donation row for the arena, the request and give texts below are not set.
    if (give == data->CardGiveAndTakeData.end() || give->second == nullptr)
        return;
    const ILobbyUI* lobby = Lobby();
    const std::shared_ptr<Account>& account = GetAccount();
    // Stays null without an account or a lobby, which counts as having no pass and leaves the rate
    // at 1.
    const AccountFaction* faction =
        account != nullptr && lobby != nullptr ? account->GetFactionData(lobby->CurrentFaction()) : nullptr;
    const bool hasPass = faction != nullptr && faction->HasCommanderPass();
    const float rate = hasPass && data->CommanderPassData != nullptr
                           ? data->CommanderPassData->giveUnitCountAdjustRate
                           : 1.0f;
    const char* kinds[] = {"common", "rare"};
    for (int32_t index = 0; index < 2; ++index) {
        const auto at = static_cast<std::size_t>(index);
        // A limit list shorter than two values reads as 0 for the missing kind.
        const int32_t take = at < give->second->takeLimit.size() ? give->second->takeLimit[at] : 0;
        // Index 0 sets "commonRequestCard", index 1 "rareRequestCard". With a limit of 5 and a
        // rate of 1.5 the text receives 7.5, which is why the number is formatted as a real one.
        node.Set(fmt::format("{0}RequestCard", kinds[index]),
                 CardCountTextOrId(RealNumber(rate * static_cast<float>(take))));
        // Not multiplied by the rate here; the pass is handed to GetAdjustedLimitCount instead.
        node.Set(fmt::format("{0}GiveCard", kinds[index]),
                 CardCountTextOrId(std::to_string(give->second->GetAdjustedLimitCount(hasPass, index))));
    }
}

}  // namespace Torka
