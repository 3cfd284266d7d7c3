/*
 * Keeps the skin inventory as two maps keyed by skin id, one for active or merely owned and one
 * for new or old, and finds a skin's card through the loaded game data. Switching a skin on first
 * clears the card's other owned skins, which is what keeps a card to one active skin. While no
 * game data is loaded the skin table reads as empty, so lookups by card find nothing. The tank
 * mode's run state and the expiry tests of the two passes are plain helpers beside it.
 */
#include "Scripts/Share/AccountCards.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>

namespace Torka {

namespace {

const tsl::ordered_map<int32_t, std::shared_ptr<Torka::SkinData>>& SkinTable()
{
    // Returned by reference, so the empty fallback must outlive the call; hence static.
    static const tsl::ordered_map<int32_t, std::shared_ptr<Torka::SkinData>> none;
    const auto& data = GetGameData();
    return data ? data->SkinData : none;
}

std::shared_ptr<Torka::SkinData> SkinRow(int32_t skinId)
{
    const auto& table = SkinTable();
    const auto found = table.find(skinId);
    return found == table.end() ? nullptr : found->second;
}

bool SkinOfCard(int32_t skinId, std::string_view cardId)
{
    const auto row = SkinRow(skinId);
    return row && row->cardId == cardId;
}

}  // namespace

void SkinInven::AddSkin(int32_t skinId, bool activate)
{
    const auto row = SkinRow(skinId);
    if (!row)
        return;
    // Owning a skin means having its key here, so the entry must exist before ActivateSkin tests
    // HaveSkin.
    Skins[skinId] = NotActive;
    if (activate)
        ActivateSkin(row->cardId, skinId);
    // Set last, since ActivateSkin marks the skin old and would otherwise undo this.
    IsNewSkins[skinId] = New;
}

bool SkinInven::ActivateSkin(std::string_view cardId, int32_t skinId)
{
    if (!HaveSkin(skinId))
        return false;
    DeactivateAllSkin(cardId);
    if (skinId != 0)
        Skins[skinId] = Active;
    IsNewSkins[skinId] = Old;
    return true;
}

void SkinInven::DeactivateAllSkin(std::string_view cardId)
{
    // Only existing entries are written: Skins[id] on a missing id would insert it, and HaveSkin
    // would then report the skin as owned.
    for (const int32_t id : GetCardSkins(cardId))
        if (const auto found = Skins.find(id); found != Skins.end())
            Skins[id] = NotActive;
}

std::vector<int32_t> SkinInven::GetCardSkins(std::string_view cardId)
{
    std::vector<int32_t> ids;
    for (const auto& [id, row] : SkinTable())
        if (row && row->cardId == cardId)
            ids.push_back(id);
    return ids;
}

bool SkinInven::HasCardSkinData(std::string_view cardId)
{
    return !GetCardSkins(cardId).empty();
}

bool SkinInven::IsActiveSkin(int32_t skinId) const
{
    const auto found = Skins.find(skinId);
    return found != Skins.end() && found->second != 0;
}

std::vector<std::shared_ptr<SkinData>> SkinInven::ActiveSkins() const
{
    std::vector<std::shared_ptr<SkinData>> rows;
    for (const auto& [id, value] : Skins)
        if (value != 0)
            if (auto row = SkinRow(id))
                rows.push_back(std::move(row));
    return rows;
}

int32_t SkinInven::GetActiveSkin(std::string_view cardId) const
{
    for (const auto& [id, value] : Skins)
        if (value != 0 && SkinOfCard(id, cardId))
            return id;
    return 0;
}

std::vector<int32_t> SkinInven::GetActiveSkinsForCards(const std::vector<std::string>& cardIds) const
{
    std::vector<std::string> cards;
    for (std::string id : cardIds) {
        // Skins are matched by the base card id, so "Tank_Ace" is compared as "Tank".
        if (id.ends_with("_Ace"))
            id.resize(id.size() - 4);
        cards.push_back(std::move(id));
    }
    std::vector<int32_t> ids;
    for (const auto& [id, value] : Skins) {
        if (value == 0)
            continue;
        const auto row = SkinRow(id);
        if (row && std::ranges::find(cards, row->cardId) != cards.end())
            ids.push_back(id);
    }
    return ids;
}

bool SkinInven::HaveNewSkin(std::string_view cardId) const
{
    return std::ranges::any_of(IsNewSkins, [&](const auto& entry) {
        return entry.second == New && SkinOfCard(entry.first, cardId);
    });
}

bool SkinInven::IsNewSkin(int32_t skinId) const
{
    const auto found = IsNewSkins.find(skinId);
    return found != IsNewSkins.end() && found->second == New;
}

void SkinInven::SetOldSkin(int32_t skinId)
{
    if (skinId == 0 || IsNewSkins.contains(skinId))
        IsNewSkins[skinId] = Old;
}

void DozadiRidSaveData::AddUpgrade(const std::string& id)
{
    if (!HaveUpgrade(id))
        Upgrades.push_back(id);
}

bool DozadiRidSaveData::HaveUpgrade(std::string_view id) const
{
    return std::ranges::find(Upgrades, id) != Upgrades.end();
}

void DozadiRidSaveData::ResetSave()
{
    // playerUnitId is left as it was, and the round restarts at 1, not at the field's default of
    // 0.
    Upgrades.clear();
    HP = CP = MP = 0;
    Round = 1;
}

void DozadiRidSaveData::Save(int32_t hp, int32_t cp, int32_t mp, int32_t round)
{
    HP = hp;
    CP = cp;
    MP = mp;
    Round = round;
}

bool TorkaPass::IsExpired() const
{
    // The pass still counts during the second EndSec itself and is expired from the next one on.
    return EndSec < OstrelLib::LDateTime::Now();
}

bool CommanderPass::IsExpired() const
{
    return EndSec < OstrelLib::LDateTime::Now();
}

}  // namespace Torka
