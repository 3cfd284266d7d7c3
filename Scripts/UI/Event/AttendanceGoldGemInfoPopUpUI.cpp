/*
 * Explains a reward that is not a crate through one shared layout. Each of the three fillers first
 * calls Install, which creates the data node and publishes the close action and the icon, and goes
 * on only when that succeeds. The filler then adds its own colour, amount text and title. Pass and
 * card titles are chosen by looking for a known word inside the id they are given.
 */
#include "Scripts/UI/Event/AttendanceGoldGemInfoPopUpUI.h"

#include "Externals/OstrelLib/LStringParam.h"
#include "Host/UIWidgets.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <string_view>

namespace Torka {

namespace {

bool HasPart(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// The rarity's name key by the card crate grade, the rarities tested from the lowest.
std::string CardTitleId(std::string_view grade)
{
    // The first match wins and case counts: a grade containing both "Rare" and "Epic" gets the
    // rare key, and "rare" in small letters matches nothing.
    if (HasPart(grade, "Common"))
        return "Card.Rarity.common";
    if (HasPart(grade, "Rare"))
        return "Card.Rarity.rare";
    if (HasPart(grade, "Elite"))
        return "Card.Rarity.elite";
    if (HasPart(grade, "Epic"))
        return "Card.Rarity.epic";
    // No known rarity gives an empty key, which InitCard turns into a blank title without a text
    // lookup.
    return {};
}

}  // namespace

AttendanceGoldGemInfoPopUpUI::AttendanceGoldGemInfoPopUpUI() = default;

AttendanceGoldGemInfoPopUpUI::AttendanceGoldGemInfoPopUpUI(const AttendanceGoldGemInfoPopUpUI& other)
    : Cloneable(other)
{
}

AttendanceGoldGemInfoPopUpUI::~AttendanceGoldGemInfoPopUpUI() = default;

// Sets mDatayard only on the way to true, so a filler must return on false before it uses the
// node.
bool AttendanceGoldGemInfoPopUpUI::Install(Nimbra::NimbraDatayard* parent, const std::string& icon)
{
    Nimbra::NimbraDatayard* under = parent != nullptr ? parent : NimbraRoot();
    if (under == nullptr)
        return false;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), under);
    mDatayard = &node;
    Host::Ref<AttendanceGoldGemInfoPopUpUI> self = this;
    node.Set("PurchasePopupClose", Nimbra::NimbraValue::Function([self] {
                 if (AttendanceGoldGemInfoPopUpUI* popup = self.Get();
                     popup != nullptr && !popup->IsClosing())
                     popup->OnBackButton();
             }));
    node.Set("icon", icon);
    return true;
}

void AttendanceGoldGemInfoPopUpUI::Init(Nimbra::NimbraDatayard* parent, const std::string& icon,
                                        int32_t amount, RewardType rewardType)
{
    if (!Install(parent, icon))
        return;
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    node.Set("AmountLabel", amount);
    // Colour and title are written for gems and gold alone; for other kinds neither key is set on
    // the node.
    if (rewardType == RewardType::Gem) {
        node.Set("Color", "B6D3FF");
        node.Set("Title", TextOrId("Shop.CategoryName.Gem"));
    } else if (rewardType == RewardType::Gold) {
        node.Set("Color", "C9A554");
        node.Set("Title", TextOrId("Shop.CategoryName.Gold"));
    }
}

void AttendanceGoldGemInfoPopUpUI::InitPass(Nimbra::NimbraDatayard* parent, const std::string& icon,
                                            int32_t passDay, const std::string& passType)
{
    if (!Install(parent, icon))
        return;
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    node.Set("Color", "B6D3FF");
    // The day count is passed to the localised text as its parameter "value1".
    const OstrelLib::LStringParam days = OstrelLib::LStringParam::Create("value1", passDay);
    node.Set("AmountLabel", TextOrId("Contents.BingoAttendance.CommanderPass", &days));
    // "CommanderPass" is tested first, so it decides the title if passType should contain both
    // names.
    if (HasPart(passType, "CommanderPass"))
        node.Set("Title", TextOrId("Vip2.Shop.Title"));
    else if (HasPart(passType, "TorkaPass"))
        node.Set("Title", TextOrId("Vip.Shop.Title"));
}

void AttendanceGoldGemInfoPopUpUI::InitCard(Nimbra::NimbraDatayard* parent, const std::string& cardIcon,
                                            int32_t amount, const std::string& rewardRealId)
{
    if (!Install(parent, cardIcon))
        return;
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    node.Set("Color", "FFFFFF");
    // Cards show their count as text, 30 as "X 30", where Init publishes the bare number.
    node.Set("AmountLabel", "X " + std::to_string(amount));
    mUISprite = Nimbra::NimbraTagFindExt::FindNimbraTag<Host::Sprite>(*this, "IconSprite");
    // Only this form resizes the icon, and a layout without the tagged sprite keeps its own size.
    if (Host::Sprite* sprite = mUISprite.Get()) {
        sprite->Width = CardIconSize;
        sprite->Height = CardIconSize;
    }
    const std::string titleId = CardTitleId(rewardRealId);
    node.Set("Title", titleId.empty() ? std::string() : TextOrId(titleId));
}

}  // namespace Torka
