/*
 * Runs the upgrade shop on the battle HUD: it draws a weighted random offer, sells cards against
 * MP and shows the current MP. Init prepares the node and the first offer, Begin attaches the
 * player's deck, Tick publishes its MP and Finish lets go of it. A purchase goes from OnUpgrade
 * through DozadiRidUpgrade to RefreshUpgradeList, which replaces just the bought slot. The slot
 * index is shared by mUpgradeList, mUpgradeTmList and the node's callbacks, while
 * mArcadeCardDataList and mUpgradeWeight share a row index.
 */
#include "Scripts/UI/Hud/DozadiRidCard.h"

#include "Externals/OstrelLib/Engine/LTickScaler.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Cooltime.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/DozadiRid/ClientDozadiRid.h"
#include "Scripts/DozadiRid/DozadiRidManager.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Hud/HudDozadiRidCardDeck.h"
#include "Scripts/UI/Hud/HudGauge.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Tooltip/Tooltip.h"

#include <algorithm>
#include <string>

namespace Torka {

using Nimbra::NimbraValue;

namespace {

// Keeps the shop's stream apart from the host's, whose copy seeds it.
constexpr uint64_t kShopStream = 0x5348'4f50'5348'4f50ULL;

bool HasEffect(const std::vector<ArcadeCardData>& cards, const std::string& effectId)
{
    // Compares effects, not rows: two different rows with the same effectId count as the same
    // card.
    return std::any_of(cards.begin(), cards.end(),
                       [&](const ArcadeCardData& c) { return c.effectId == effectId; });
}

}  // namespace

DozadiRidCard::DozadiRidCard() = default;
DozadiRidCard::~DozadiRidCard() = default;

void DozadiRidCard::Init()
{
    // The HUD's own node; installed here when the HUD has none yet.
    if (mHudObj != nullptr) {
        mDatayard = mHudObj->GetComponent<Nimbra::NimbraDatayard>();
        if (mDatayard == nullptr)
            if (Nimbra::NimbraDatayard* root = NimbraRoot())
                mDatayard = &Nimbra::NimbraDatayard::Install(*mHudObj, root);
    }
    if (mDatayard != nullptr)
        mDatayard->Set("RoundClear", true);
    Host::SceneObject* ally =
        mHudObj != nullptr ? Nimbra::NimbraTagFindExt::FindNimbraTag(*mHudObj, "Ally") : nullptr;
    mDeckWidget = std::make_unique<HudDozadiRidCardDeck>(ally);
    // Comes after the node is found, since the shop publishes its callbacks and slots there.
    UpgradeInit();
}

void DozadiRidCard::UpgradeInit()
{
    if (mDatayard != nullptr) {
        // The callbacks hold a plain this, so this object must outlive their use by the node.
        mDatayard->Set("OnUpgrade", NimbraValue::Function([this](int32_t slot) { OnUpgrade(slot); }));
        mDatayard->Set("ShowUpgradeTooltip",
                       NimbraValue::Function([this](int32_t slot) { ShowToolTip(slot); }));
    }
    // Everything from an earlier run goes before the first draw, because Allowed reads both the
    // bought upgrades and the previous offer. With both empty, only cards waiting for an upgrade
    // or repeating a drawn effect are held back.
    mDozadiRidSaveData = DozadiRidSaveData{};
    mArcadeCardDataList.clear();
    mUpgradeWeight.clear();
    mPrevUpgradeList.clear();
    mUpgradeList.clear();
    mUpgradeTmList.clear();
    // The shop's generator is seeded from a copy of the host's own: the offers follow the run's seed,
    // while the host's stream (the waves and their entrances) goes on as without the shop.
    mHasRandom = false;
    if (ClientDozadiRid* host = GetClientDozadiRid()) {
        OstrelLib::LRandom::Inst fork = host->Random();
        // Drawn into a local first: C++ leaves the evaluation order of function arguments open,
        // and two draws inside one call could swap the seed's halves.
        const uint64_t first = fork.RandUInt64();
        mRandom.Seed(first ^ kShopStream, fork.RandUInt64());
        mHasRandom = true;
    } else {
        OstrelLib::LDebug::Warn("DozadiRidCard: no tank-ace host, the shop offers nothing");
    }
    if (const auto data = GetGameData())
        for (const auto& row : data->ArcadeCardData)
            if (row) {
                // Row and weight are pushed together, so an index fits both lists; null rows are
                // skipped in both.
                mArcadeCardDataList.push_back(*row);
                mUpgradeWeight.push_back(static_cast<float>(row->weight));
            }
    mUpgradeList = GetUpgradeList(SlotCount);
    // Too few allowed rows is no failure: the shop goes on with the slots it could fill, and the
    // index checks elsewhere reject the rest.
    if (static_cast<int32_t>(mUpgradeList.size()) < SlotCount)
        OstrelLib::LDebug::Warn("DozadiRidCard: ArcadeCardData fills {} of {} upgrade slots",
                                mUpgradeList.size(), SlotCount);
    mPrevUpgradeList = mUpgradeList;
    if (Host::SceneObject* grid =
            mHudObj != nullptr ? Nimbra::NimbraTagFindExt::FindNimbraTag(*mHudObj, "UpgradeList") : nullptr)
        for (int32_t i = 0; i < grid->ChildCount(); ++i)
            mUpgradeTmList.push_back(&grid->GetChild(i).GetTransform());
    for (int32_t i = 0; i < static_cast<int32_t>(mUpgradeList.size()); ++i)
        RefreshUpgradeDatayard(i);
}

void DozadiRidCard::Begin()
{
    BattlePlayer* player = mHud != nullptr ? mHud->Player() : nullptr;
    // Borrowed from the player, not owned. Without a player it stays null and Tick does nothing.
    mCardDeck = player != nullptr ? &player->CardDeck() : nullptr;
    if (mDeckWidget != nullptr)
        mDeckWidget->Init(mCardDeck);
}

void DozadiRidCard::Update(float deltaTime)
{
    if (mDeckWidget != nullptr)
        mDeckWidget->Update(deltaTime);
}

void DozadiRidCard::Tick()
{
    if (mCardDeck == nullptr)
        return;
    const PointCooltime& mp = mCardDeck->MP();
    if (mDeckWidget != nullptr)
        mDeckWidget->SetGauge(static_cast<float>(mp.Point()), mp.MaxPoint());
    if (mDatayard != nullptr)
        mDatayard->Set("CurrentMP", mp.Point());
}

void DozadiRidCard::Finish()
{
    // Cleared so that a later Tick no longer reads the deck of a finished battle.
    mCardDeck = nullptr;
    if (mDeckWidget != nullptr)
        mDeckWidget->Clear();
}

HudGauge* DozadiRidCard::MPGauge() const
{
    return mDeckWidget != nullptr ? &mDeckWidget->MPGauge() : nullptr;
}

bool DozadiRidCard::Allowed(const ArcadeCardData& card, const std::vector<ArcadeCardData>& drawn) const
{
    // An empty id means no condition. A card with notAppearEffectId "x" disappears from the draws
    // once "x" is bought, and one with appearEffectId "x" becomes available only then.
    if (!card.notAppearEffectId.empty() && mDozadiRidSaveData.HaveUpgrade(card.notAppearEffectId))
        return false;
    if (!card.appearEffectId.empty() && !mDozadiRidSaveData.HaveUpgrade(card.appearEffectId))
        return false;
    // Checks the cards of this draw as well as the previous offer, so neither can supply a repeat.
    return !HasEffect(drawn, card.effectId) && !HasEffect(mPrevUpgradeList, card.effectId);
}

// Each card is drawn by weight among the rows allowed at that moment: not barred by a bought upgrade,
// not waiting for one, of an effect neither drawn already nor in the previous offer. Drawing among the
// allowed rows only gives each the same chance as drawing from all rows and rejecting, and ends when
// no row is allowed (the draw stops short then). The shop's own generator draws (see UpgradeInit).
std::vector<ArcadeCardData> DozadiRidCard::GetUpgradeList(int32_t count)
{
    std::vector<ArcadeCardData> drawn;
    // An unseeded generator draws nothing, which leaves the offer empty when there is no host.
    if (!mHasRandom)
        return drawn;
    std::vector<std::size_t> rows;
    std::vector<float> weights;
    while (static_cast<int32_t>(drawn.size()) < count) {
        // Rebuilt for each draw, because the card just drawn bars its own effect from the next
        // one.
        rows.clear();
        weights.clear();
        for (std::size_t i = 0; i < mArcadeCardDataList.size(); ++i)
            if (mUpgradeWeight[i] > 0.0f && Allowed(mArcadeCardDataList[i], drawn)) {
                rows.push_back(i);
                weights.push_back(mUpgradeWeight[i]);
            }
        if (rows.empty())
            break;
        const int32_t pick = mRandom.SelectOnWeight(weights);
        // The pick indexes the filtered list, and rows leads back to the table. With table weights
        // 5, 0, 2, 3 and row 2 barred, rows is {0, 3} and weights is {5, 3}, so a pick of 1 means
        // row 3.
        drawn.push_back(mArcadeCardDataList[rows[static_cast<std::size_t>(pick)]]);
    }
    return drawn;
}

void DozadiRidCard::RefreshUpgradeDatayard(int32_t index)
{
    if (mDatayard == nullptr || index < 0 || index >= static_cast<int32_t>(mUpgradeList.size()))
        return;
    const ArcadeCardData& card = mUpgradeList[static_cast<std::size_t>(index)];
    // Slots count from 0 in code but from 1 in the node's keys: index 0 fills "UpgradeIcon1" and
    // "DemandMP1".
    const std::string n = std::to_string(index + 1);
    mDatayard->Set("UpgradeIcon" + n, card.iconAsset);
    mDatayard->Set("DemandMP" + n, card.MP);
}

void DozadiRidCard::OnUpgrade(int32_t select)
{
    ClientDozadiRid* host = GetClientDozadiRid();
    if (host == nullptr || host->Manager() == nullptr || select < 0 ||
        select >= static_cast<int32_t>(mUpgradeList.size()))
        return;
    // A copy, because RefreshUpgradeList overwrites this slot while the purchase is still being
    // handled.
    const ArcadeCardData card = mUpgradeList[static_cast<std::size_t>(select)];
    BattlePlayer* player = host->Player();
    // MP equal to the price is enough: 7 MP buy a card of 7. With 6 the player gets the notice,
    // and the offer stays unchanged.
    if (player == nullptr || player->CardDeck().MP().Point() < card.MP) {
        if (ClientBattleRenderer* renderer = host->Renderer())
            renderer->OnNotify(BattleRenderer::Notify::NotEnoughMP, OstrelLib::DVector2(0, 0));
        return;
    }
    // Listeners hear of the purchase before the upgrade is applied and while the slot still holds
    // the bought card.
    if (!OnPurchase().Empty())
        OnPurchase().Raise(select, card);
    DozadiRidUpgrade(card);
    RefreshUpgradeList(select);
}

OstrelLib::LEvent<int32_t, const ArcadeCardData&>& DozadiRidCard::OnPurchase()
{
    // One event for all instances, created on the first call.
    static OstrelLib::LEvent<int32_t, const ArcadeCardData&> event;
    return event;
}

void DozadiRidCard::DozadiRidUpgrade(const ArcadeCardData& upgrade)
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->PlayUISound2();
    ClientDozadiRid* host = GetClientDozadiRid();
    DozadiRidManager* runManager = host != nullptr ? host->Manager() : nullptr;
    // Without a run manager or a living player the upgrade is neither applied nor recorded.
    if (runManager == nullptr || !runManager->PlayerLive())
        return;
    runManager->DozadiRidUpgreade(upgrade);
    // Recorded before the replacement is drawn, so that the conditions in Allowed already take
    // this purchase into account.
    mDozadiRidSaveData.AddUpgrade(upgrade.effectId);
}

void DozadiRidCard::RefreshUpgradeList(int32_t select)
{
    const std::vector<ArcadeCardData> drawn = GetUpgradeList(1);
    // When no row is allowed the slot keeps its card, which stays on sale.
    if (drawn.empty() || select < 0 || select >= static_cast<int32_t>(mUpgradeList.size()))
        return;
    mUpgradeList[static_cast<std::size_t>(select)] = drawn.front();
    if (select < static_cast<int32_t>(mUpgradeTmList.size()))
        if (auto* scaler = mUpgradeTmList[static_cast<std::size_t>(select)]
                               ->Owner()
                               .GetComponent<OstrelLib::Engine::LTickScaler>())
            scaler->Tick();
    // Updated after the draw, so the card just bought is barred from its own replacement. If the
    // slots hold A, B, C and B is bought, all three are barred and D may come; the previous offer
    // is then A, D, C, and the next purchase may bring B back if its conditions allow.
    mPrevUpgradeList = mUpgradeList;
    RefreshUpgradeDatayard(select);
}

void DozadiRidCard::ShowToolTip(int32_t select)
{
    // Needs both a card and a grid object for the slot: the card names the text, the object
    // anchors the tooltip.
    if (select < 0 || select >= static_cast<int32_t>(mUpgradeList.size()) ||
        select >= static_cast<int32_t>(mUpgradeTmList.size()))
        return;
    const std::string text =
        TextOrId("Challenge.CardInfo." + mUpgradeList[static_cast<std::size_t>(select)].iconAsset);
    Tooltip::ShowUpgradeToolTipGuideUI(&mUpgradeTmList[static_cast<std::size_t>(select)]->Owner(), text);
}

}  // namespace Torka
