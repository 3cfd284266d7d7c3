/*
 * Fills one reward place of a deal: SetData stores the reward type and the arena, then picks a
 * filler from a table by the type's name. The filler publishes its Have flag, amounts and image
 * names on the slot's node; crates, tickets, passes and tokens also get an action that opens a
 * detail popup. Those actions run later, on a click, so they hold the slot by Ref and copy what
 * they need from the deal. ResetVisibility lowers the flags; SetData doesn't, so a place that
 * changes its reward type needs a reset first.
 */
#include "Scripts/UI/Shop/SpecialDealSlot.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LExtensionSplit.h"
#include "Externals/OstrelLib/LExtensionString.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/SceneObject.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Shop/CommanderPassPopupUI.h"
#include "Scripts/UI/Shop/PurchaseBoxShopPopupUI.h"
#include "Scripts/UI/Shop/ResourceDescPopupUI.h"
#include "Scripts/UI/Shop/SpecialDealLayout.h"
#include "Scripts/UI/Shop/TorkaPassPopupUI.h"

#include <functional>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// Must list the flag of each filler that has one, since ResetVisibility lowers just these; the
// "HaveSlot" keys aren't among them.
constexpr const char* kRewardFlags[] = {"HaveBox",           "HaveGold",      "HaveGem",  "HaveTicket",
                                        "HaveCommanderPass", "HaveTorkaPass", "HaveToken"};

// Null without a current lobby; SetData then keeps the deal's own arena value.
std::shared_ptr<AccountFaction> SharedLobbyFactData()
{
    LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    return lobby != nullptr ? lobby->CurrentFactData() : nullptr;
}

// An action that plays UI sound 1 and opens a popup through `open` with the layer manager.
NimbraValue DetailAction(Host::Ref<SpecialDealSlot> self,
                         std::function<void(OstrelLib::Engine::LUILayerManager&, SpecialDealSlot&)> open)
{
    // Slot and layer manager are fetched at the click: if either is null, neither sound nor popup
    // follows. The `open` function is moved into the action, which owns it from then on.
    return NimbraValue::Function([self, open = std::move(open)] {
        SpecialDealSlot* slot = self.Get();
        OstrelLib::Engine::LUILayerManager* manager = UIManager();
        if (slot == nullptr || manager == nullptr)
            return;
        manager->PlayUISound1();
        open(*manager, *slot);
    });
}

}  // namespace

void SpecialDealSlot::Init(Nimbra::NimbraDatayard* dataParent)
{
    mDatayard = &Nimbra::NimbraDatayard::Install(Owner(), dataParent);
}

void SpecialDealSlot::ResetVisibility()
{
    // Before Init there is no node and the call does nothing.
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        for (const char* flag : kRewardFlags)
            node->Set(flag, false);
}

void SpecialDealSlot::SetData(int32_t slotNum, SpecialDealLayout& /*layout*/, const std::string& rewardType,
                              const SpecialDealData& dealData)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    // 1.
    node->Set("HaveSlot" + std::to_string(slotNum), true);
    mRewardType = rewardType;
    mFactData = SharedLobbyFactData();
    // ArenaType::now is resolved here, once per fill, to the arena of the lobby's faction. A deal
    // with now and a faction in arena_0 stores arena_0; a fixed arena is kept, and so is now
    // itself when there is no faction record.
    mDealArena =
        dealData.boxArena == ArenaType::now && mFactData != nullptr ? mFactData->ArenaNum : dealData.boxArena;
    // 2.
    using Filler = void (SpecialDealSlot::*)(const SpecialDealData&);
    // The table keeps the choice in one place: a new reward kind needs a row here and, if it
    // raises a flag, an entry in kRewardFlags.
    static const std::pair<const char*, Filler> fillers[] = {
        {"box", &SpecialDealSlot::SetBox},
        {"gold", &SpecialDealSlot::SetGold},
        {"gem", &SpecialDealSlot::SetGem},
        {"ticket", &SpecialDealSlot::SetTicket},
        {"torkaPass", &SpecialDealSlot::SetTorkaPass},
        {"commanderPass", &SpecialDealSlot::SetCmderPass},
        {"token", &SpecialDealSlot::SetToken},
        {"key", &SpecialDealSlot::SetKey},
    };
    // The comparison is case-sensitive: "gold" reaches SetGold, while "Gold", or the empty part
    // left by a short layoutValue, matches no row and publishes only the HaveSlot key.
    for (const auto& [type, filler] : fillers)
        if (rewardType == type) {
            (this->*filler)(dealData);
            return;
        }
}

// Like the other fillers, this relies on SetData having tested the node: mDatayard is used
// unchecked from here on.
void SpecialDealSlot::SetBox(const SpecialDealData& dealData)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const auto& data = GetGameData();
    // Unlike the gold or gem flag, this one depends on the data: a "box" part in a deal without a
    // grade publishes false.
    node->Set("HaveBox", !dealData.boxGrade.empty());
    node->Set("BoxGrade", dealData.boxGrade);
    node->Set("BoxArenaNum", static_cast<int32_t>(mDealArena));
    // Stays false without game data, without a row for the arena, or when the row's leagueLevel is
    // none.
    bool league = false;
    if (data != nullptr)
        if (const auto arena = data->ArenaData.find(mDealArena); arena != data->ArenaData.end())
            league = arena->second != nullptr && arena->second->leagueLevel != LeagueLevel::none;
    node->Set("IsLeague", league);
    node->Set("BoxAmount", dealData.boxAmount);
    node->Set("BoxPnImg", dealData.boxPnImg);
    // Copied because dealData is only a reference and the action may run after this call has
    // ended.
    const std::string grade = dealData.boxGrade;
    node->Set("DetailBoxInfoBtn",
              DetailAction(this, [grade](OstrelLib::Engine::LUILayerManager& manager, SpecialDealSlot& slot) {
                  LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
                  auto* popup = manager.AddLayer<PurchaseBoxShopPopupUI>();
                  if (popup == nullptr || lobby == nullptr)
                      return;
                  popup->Init(slot.Datayard(), false);
                  // The crate key joins the slot's resolved arena with the captured grade; the
                  // faction is the lobby's at the time of the click.
                  popup->RefreshBoxData(lobby->CurrentFaction(), RewardBoxData::Key(slot.DealArena(), grade),
                                        0);
              }));
    // An empty grade or missing game data leaves the model as it was; the keys above are already
    // set by then.
    if (dealData.boxGrade.empty() || data == nullptr)
        return;
    // The model shows the crate only while its object is active.
    auto* model = Nimbra::NimbraTagFindExt::FindNimbraTag<RewardBoxUI>(Owner(), "RewardBoxUI");
    if (model == nullptr || !model->Owner().ActiveInHierarchy())
        return;
    const auto row = data->BoxGradeData.find(dealData.boxGrade);
    // A grade without a row passes null to SetBox, as ShowSlotBox does in the card shop.
    model->SetBox(row != data->BoxGradeData.end() ? row->second.get() : nullptr, mDealArena, "Opened");
}

// The flag is raised whatever the amount, so a gainGold of 0 still publishes HaveGold as true.
void SpecialDealSlot::SetGold(const SpecialDealData& dealData)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    node->Set("HaveGold", true);
    node->Set("GainGold", dealData.gainGold);
    node->Set("GoldImg", dealData.goldImg);
    node->Set("GoldPnImg", dealData.goldPnImg);
}

// Same pattern as SetGold under the gem keys, also without a detail action.
void SpecialDealSlot::SetGem(const SpecialDealData& dealData)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    node->Set("HaveGem", true);
    node->Set("GainGem", dealData.gainGem);
    node->Set("GemImg", dealData.gemImg);
    node->Set("GemPnImg", dealData.gemPnImg);
}

void SpecialDealSlot::SetTicket(const SpecialDealData& dealData)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    node->Set("HaveTicket", true);
    node->Set("GainTicket", dealData.gainTicket);
    node->Set("TicketImg", dealData.ticketImg);
    node->Set("TicketPnImg", dealData.ticketPnImg);
    // Captures nothing from the deal: the popup gets the slot's node and the resource kind.
    node->Set("DetailAceTicketInfoBtn",
              DetailAction(this, [](OstrelLib::Engine::LUILayerManager& manager, SpecialDealSlot& slot) {
                  if (auto* popup = manager.AddLayer<ResourceDescPopupUI>(ResourceDescPopupUI::TemplateName))
                      popup->Init(slot.Datayard(), ResourceType::ticket);
              }));
}

// Reads the day count behind the first "*": "pass*30" splits into "pass" and "30" and gives 30;
// "pass" has one part and gives 0, as does "pass*x". Blanks around the number are trimmed.
int32_t SpecialDealSlot::PassDays(const std::string& gain)
{
    const std::vector<std::string_view> parts = OstrelLib::LExtenstion::Split(gain, '*');
    return parts.size() > 1 ? OstrelLib::LExtenstion::ToIntSafe(OstrelLib::LExtenstion::Trim(parts[1]), 0)
                            : 0;
}

// One parse feeds both the label and the popup, so the days shown in the place and handed to the
// detail popup agree.
void SpecialDealSlot::SetTorkaPass(const SpecialDealData& dealData)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const int32_t days = PassDays(dealData.gainTorkaPass);
    const OstrelLib::LStringParam value("value1", days);
    node->Set("TorkaPassImg", std::string("Icon_TorkaPass"));
    node->Set("Label_Upper", TextOrId("Vip.Shop.Title"));
    node->Set("Label_Under", TextOrId("Shop.SpecialShop.TorkaPass", &value));
    node->Set("HaveTorkaPass", true);
    node->Set("TorkaPassPnImg", dealData.torkaPassPnImg);
    // The day count is captured by value, so the action doesn't depend on the deal row staying
    // alive.
    node->Set("DetailTorkaPassInfoBtn",
              DetailAction(this, [days](OstrelLib::Engine::LUILayerManager& manager, SpecialDealSlot& slot) {
                  if (auto* popup = manager.AddLayer<TorkaPassPopupUI>(TorkaPassPopupUI::TemplateName))
                      popup->InitSpecialDeal(slot.Datayard(), days);
              }));
}

// Mirrors SetTorkaPass with its own gain field, texts and popup. Both passes write Label_Upper and
// Label_Under, so one node can hold the labels of only one of them.
void SpecialDealSlot::SetCmderPass(const SpecialDealData& dealData)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const int32_t days = PassDays(dealData.gainCommanderPass);
    const OstrelLib::LStringParam value("value1", days);
    node->Set("CommanderPassImg", std::string("Icon_CommanderPass"));
    node->Set("Label_Upper", TextOrId("Vip2.Shop.Title"));
    node->Set("Label_Under", TextOrId("Shop.SpecialShop.CommanderPass", &value));
    node->Set("HaveCommanderPass", true);
    node->Set("CommanderPassPnImg", dealData.commanderPassPnImg);
    node->Set("DetailCommanderPassInfoBtn",
              DetailAction(this, [days](OstrelLib::Engine::LUILayerManager& manager, SpecialDealSlot& slot) {
                  if (auto* popup =
                          manager.AddLayer<CommanderPassPopupUI>(CommanderPassPopupUI::TemplateName))
                      popup->InitSpecialDeal(slot.Datayard(), days);
              }));
}

// Keeps "key" a known type in the table while raising no flag; the place carries just its HaveSlot
// key.
void SpecialDealSlot::SetKey(const SpecialDealData& /*dealData*/) {}

void SpecialDealSlot::SetToken(const SpecialDealData& dealData)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    node->Set("HaveToken", true);
    node->Set("GainToken", dealData.gainToken);
    node->Set("TokenImg", dealData.tokenImg);
    node->Set("TokenPnImg", dealData.tokenPnImg);
    // Only WinterToken has a title; other tokens overwrite the key with an empty value, so a title
    // from an earlier deal doesn't remain.
    node->Set("TokenTitle", dealData.tokenType == CollectTokenType::WinterToken
                                ? NimbraValue(TextOrId("Event.Token.Title1"))
                                : NimbraValue());
    // Taken out of the deal so that the action captures the value alone, as with the crate grade.
    const CollectTokenType tokenType = dealData.tokenType;
    node->Set(
        "DetailTokenInfoBtn",
        DetailAction(this, [tokenType](OstrelLib::Engine::LUILayerManager& manager, SpecialDealSlot& slot) {
            if (auto* popup = manager.AddLayer<ResourceDescPopupUI>(ResourceDescPopupUI::TemplateName))
                popup->InitToken(slot.Datayard(), ResourceType::token, tokenType);
        }));
}

}  // namespace Torka
