/*
 * Fills a popup with the contents of one crate grade, for the arena of the lobby's current
 * faction. Init installs a data node, publishes the close action, joins arena and grade into the
 * key of the crate row, then writes the texts and flags to the node whether or not that row
 * exists. The crate model is found last and is given the same key, so the text and the model
 * describe one crate. Close clears the model before the layer itself closes.
 */
#include "Scripts/UI/Event/AttendanceBoxInfoPopupUI.h"

#include "Externals/OstrelLib/LStringParam.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <fmt/format.h>

#include <memory>

namespace Torka {

namespace {

// Falls back to arena_0 when the lobby, the account or the faction's data is absent, so that Init
// can still build a key.
ArenaType LobbyFactionArena()
{
    const ILobbyUI* lobby = Lobby();
    const std::shared_ptr<Account>& account = GetAccount();
    const AccountFaction* faction =
        lobby != nullptr && account != nullptr ? account->GetFactionData(lobby->CurrentFaction()) : nullptr;
    return faction != nullptr ? faction->ArenaNum : ArenaType::arena_0;
}

}  // namespace

AttendanceBoxInfoPopupUI::AttendanceBoxInfoPopupUI() = default;

AttendanceBoxInfoPopupUI::AttendanceBoxInfoPopupUI(const AttendanceBoxInfoPopupUI& other) : Cloneable(other)
{
}

AttendanceBoxInfoPopupUI::~AttendanceBoxInfoPopupUI() = default;

void AttendanceBoxInfoPopupUI::Init(Nimbra::NimbraDatayard* parent, const std::string& boxKeyid)
{
    // 1.
    LobbyUtil::PlayUISound("lobbyBoxPopup");
    // Without a parent the node goes under the root; with neither, Init ends here and mDatayard
    // and mRewardBoxUI stay empty.
    Nimbra::NimbraDatayard* under = parent != nullptr ? parent : NimbraRoot();
    if (under == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), under);
    mDatayard = &node;
    Host::Ref<AttendanceBoxInfoPopupUI> self = this;
    // The action keeps a reference and resolves it at each call, and IsClosing stops a second
    // press from going back twice.
    node.Set("Close", Nimbra::NimbraValue::Function([self] {
                 if (AttendanceBoxInfoPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnBackButton();
             }));

    // 2.
    const std::string key = RewardBoxData::Key(LobbyFactionArena(), boxKeyid);
    const std::shared_ptr<RewardBoxData> box = DataUtil::GetRewardBoxDataByKey(key);

    // 3. A grade without a crate in this arena shows an empty crate rather than another arena's contents.
    int32_t rare = 0;
    int32_t elite = 0;
    int32_t epic = 0;
    std::string boxName;
    if (box != nullptr) {
        // Equal ends collapse into one number: 50 and 50 read "50", while 50 and 80 read "50 -
        // 80".
        node.Set("RewardGold", box->gold.min == box->gold.max
                                   ? std::to_string(box->gold.min)
                                   : fmt::format("{0} - {1}", box->gold.min, box->gold.max));
        node.Set("RewardCardCount", LobbyUtil::CardCountText(box->totalCardCount));
        rare = GetFixCardCount(*box, CardRarity::rare);
        elite = GetFixCardCount(*box, CardRarity::elite);
        epic = GetFixCardCount(*box, CardRarity::epic);
        if (const auto& data = GetGameData()) {
            const auto grade = data->BoxGradeData.find(box->grade);
            if (grade != data->BoxGradeData.end() && grade->second != nullptr)
                boxName = TextOrId(grade->second->nameString);
        }
    } else {
        node.Set("RewardGold", std::string());
        node.Set("RewardCardCount", std::string());
    }
    node.Set("ShowRareCard", rare > 0);
    node.Set("ShowEliteCard", elite > 0);
    node.Set("ShowEpicCard", epic > 0);
    node.Set("RareCard", LobbyUtil::CardCountText(rare));
    node.Set("EliteCard", LobbyUtil::CardCountText(elite));
    node.Set("EpicCard", LobbyUtil::CardCountText(epic));
    // One guaranteed card of any of the three rarities is enough: counts of 0, 2 and 0 give true,
    // with ShowEliteCard the only rarity flag set.
    node.Set("HaveHighCards", rare + elite + epic > 0);
    node.Set("BoxName", boxName);

    // 4.
    mRewardBoxUI = Nimbra::NimbraTagFindExt::FindNimbraTag<RewardBoxUI>(*this, "RewardBoxUI");
    if (RewardBoxUI* model = mRewardBoxUI.Get(); model != nullptr && box != nullptr)
        model->SetBox(key, "Opened");
}

int32_t AttendanceBoxInfoPopupUI::GetFixCardCount(const RewardBoxData& boxData, CardRarity rarity)
{
    // Reads an entry with both bounds checked, so a short or empty fixCountInUI counts as 0.
    const auto entry = [&](int32_t i) {
        return i >= 0 && static_cast<std::size_t>(i) < boxData.fixCountInUI.size()
                   ? boxData.fixCountInUI[static_cast<std::size_t>(i)]
                   : 0;
    };
    if (rarity == CardRarity::none)
        return entry(0) + entry(1) + entry(2);
    // A rarity of value 1 gives index -1, which entry answers with 0.
    return entry(static_cast<int32_t>(rarity) - 2);
}

void AttendanceBoxInfoPopupUI::Close(bool immediate)
{
    // The reference is empty when Init ended early or found no model.
    if (RewardBoxUI* model = mRewardBoxUI.Get())
        model->Clear();
    LUILayerBase::Close(immediate);
}

}  // namespace Torka
