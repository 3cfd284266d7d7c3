/*
 * Keeps one list of tips and one walking index for all widgets, and puts the chosen text on a
 * Nimbra node. RefreshTips or SetTips fills the list and sets the index back to 0; GetNextTip then
 * steps the index and filters by the player's faction and level. Show builds the widget's object
 * when it has none, and ShowNextTip and OverrideTip pass their text to Publish. Since the index is
 * shared, a step made by one widget moves the place of the others too.
 */
#include "Scripts/UI/TipUI.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LExtensionSplit.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Externals/OstrelLib/LStringTable.h"
#include "Host/SceneObject.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ScreenHooks.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <algorithm>
#include <charconv>

namespace Torka {

namespace {

struct TipState
{
    std::vector<TipUI::TipItem> tips;
    int32_t index = 0;
};

TipState& TipsState()
{
    static TipState state;
    return state;
}

// The whole text must be a number: "10" gives 10, while "", "10x" and a value too large for
// int32_t give the fallback.
int32_t IntOrFallback(const std::string& text, int32_t fallback)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

}  // namespace

TipUI::TipItem TipUI::ParseTip(const std::string& idPart, std::string message)
{
    TipItem tip;
    tip.Message = std::move(message);
    const auto split = OstrelLib::LExtenstion::SplitParen(idPart, '(', ')');
    const std::string& name = split.Item1;
    const std::string& range = split.Item2;
    // A name that is no faction, such as the empty one in "(~5)", becomes none, so the tip suits
    // any faction.
    tip.Faction = OstrelLib::LEnum<Torka::Faction>::FromName(name).value_or(Torka::Faction::none);
    if (!range.empty()) {
        const auto bounds = OstrelLib::LExtenstion::SplitWord(range, '~');
        // A missing end takes its default: "3~" gives 3 to 100 and "~5" gives 1 to 5. Without a
        // range both levels stay 0.
        tip.MinLevel = IntOrFallback(bounds.Item1, 1);
        tip.MaxLevel = IntOrFallback(bounds.Item2, 100);
    }
    return tip;
}

void TipUI::InstallRefreshHook()
{
    ScreenHooks::Set(ScreenHooks::Hook::RefreshTips, [] { RefreshTips(); });
}

void TipUI::RefreshTips()
{
    const TorkaString* strings = String();
    // Returning here leaves the former list and index as they were.
    if (GetGameData() == nullptr || strings == nullptr || strings->Table() == nullptr ||
        strings->Table()->Data() == nullptr)
        return;
    const OstrelLib::LStringTable& table = *strings->Table();
    std::vector<TipItem> tips;
    for (const auto& [id, text] : *table.Data()) {
        if (!id.starts_with("Tip."))
            continue;
        const std::string rest = id.substr(4);
        // For the id "Tip.GE(3~10).7" the rest is "GE(3~10).7" and the part "GE(3~10)". Without a
        // second dot, find gives npos and the whole rest is the part.
        const std::string part = rest.substr(0, rest.find('.'));
        tips.push_back(ParseTip(part, table.ApplyParam(text, nullptr)));
    }
    OstrelLib::LRandom::Shuffle(tips);
    TipsState().tips = std::move(tips);
    TipsState().index = 0;
}

std::string TipUI::GetNextTip()
{
    TipState& s = TipsState();
    if (s.tips.empty())
        return {};
    const auto& local = GetLocalData();
    const Faction faction = local != nullptr && !local->CurrentCategory.empty()
                                ? BattleUtil::GetCmdrFaction(local->CurrentCategory)
                                : Faction::none;
    // At least 1, so a tip for levels 1 to 5 also fits a player at level 0 or without local data.
    const int32_t level = std::max(1, local != nullptr ? local->MaxFactionLevel : 0);
    const auto count = static_cast<int32_t>(s.tips.size());
    for (int32_t i = 0; i < 50; ++i) {
        // The step comes before the read: after a refill with three tips the places visited are 1,
        // 2, 0. A list shorter than 50 is walked round more than once before the loop gives up.
        s.index = (s.index + 1) % count;
        const TipItem& tip = s.tips[static_cast<std::size_t>(s.index)];
        if (tip.Faction != Torka::Faction::none && tip.Faction != faction)
            continue;
        // MinLevel 0 turns the level test off; otherwise both ends of the range belong to it.
        if (tip.MinLevel != 0 && (level < tip.MinLevel || level > tip.MaxLevel))
            continue;
        return tip.Message;
    }
    return s.tips[static_cast<std::size_t>(s.index)].Message;
}

// This is the live list, so a later RefreshTips or SetTips replaces what the reference shows.
const std::vector<TipUI::TipItem>& TipUI::Tips()
{
    return TipsState().tips;
}

void TipUI::SetTips(std::vector<TipItem> tips)
{
    TipsState().tips = std::move(tips);
    TipsState().index = 0;
}

TipUI* TipUI::FindAndSetShow(Host::Component& container, bool show)
{
    Host::SceneObject* tagged = Nimbra::NimbraTagFindExt::FindNimbraTag(container, "Tip", false);
    if (tagged == nullptr)
        return nullptr;
    TipUI& tip = OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<TipUI>(*tagged);
    show ? tip.Show() : tip.Hide();
    return &tip;
}

void TipUI::Show()
{
    if (!mTipObj) {
        Host::SceneObject* made = OstrelLib::LUtil::Instantiate("Widgets/Tip", &GetTransform());
        if (made == nullptr)
            return;
        mTipObj = made;
        // Without a root the object is still made, but mDatayard stays empty and Publish then does
        // nothing.
        if (Nimbra::NimbraDatayard* root = NimbraRoot()) {
            Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(*made, root);
            mDatayard = &node;
            node.Set("OnNextTipClick", Nimbra::NimbraValue::Function([this] { ShowNextTip(); }));
        }
    }
    mTipObj.Get()->SetActive(!TipsState().tips.empty());
    ShowNextTip();
}

void TipUI::Hide()
{
    if (mTipObj)
        mTipObj.Get()->SetActive(false);
}

void TipUI::ShowNextTip()
{
    if (!TipsState().tips.empty())
        Publish(GetNextTip());
}

// The shared index does not move, so the next ShowNextTip goes on from where the walk stood.
void TipUI::OverrideTip(const std::string& message)
{
    if (!message.empty())
        Publish(message);
}

void TipUI::Publish(const std::string& message)
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("TipOfTheDay", message);
}

}  // namespace Torka
