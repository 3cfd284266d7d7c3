// A small battle datasheet for the wire-format tests: two commanders (US_Hartley with a basic, an active
// and a passive skill; GE_Vossberg with one active skill and no basic one), cards at indices 0, 1, 3, 4
// and 300 (2 names no card), among them an ace variant and a card of the shared UK faction.
#pragma once

#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/DatasheetIndices.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Torka::Test {

inline std::shared_ptr<BattleDatasheet> WireSheet()
{
    auto sheet = std::make_shared<BattleDatasheet>();
    const auto cmdr = [&](const char* id, int32_t index, Faction faction) {
        auto row = std::make_shared<CmdrCategoryData>();
        row->_index = index;
        row->category = id;
        row->faction = faction;
        sheet->CmdrCategoryData.emplace(id, row);
    };
    cmdr("US_Hartley", 0, Faction::US);
    cmdr("GE_Vossberg", 1, Faction::GE);
    const auto card = [&](const char* id, int32_t index, CardRarity rarity) {
        auto row = std::make_shared<CardData>();
        row->_index = index;
        row->id = id;
        row->rarity = rarity;
        sheet->CardData.emplace(id, row);
    };
    card("US_Rifleman", 0, CardRarity::common);
    card("US_Jeep", 1, CardRarity::rare);
    card("US_Rifleman_Ace", 3, CardRarity::common);
    card("UK_Commando", 4, CardRarity::rare);
    card("US_Tank", 300, CardRarity::elite);
    const auto skill = [&](const char* id, int32_t index, const char* category, CmdrSkillKind kind) {
        auto row = std::make_shared<CmdrSkillData>();
        row->_index = index;
        row->id = id;
        row->category = category;
        row->kind = kind;
        sheet->CmdrSkillData.emplace(id, row);
    };
    skill("US_Hartley_A_Barrage", 1, "US_Hartley", CmdrSkillKind::active);
    skill("US_Hartley_Basic", 0, "US_Hartley", CmdrSkillKind::basic);
    skill("US_Hartley_P_Supply", 2, "US_Hartley", CmdrSkillKind::passive);
    skill("GE_Vossberg_Flak", 3, "GE_Vossberg", CmdrSkillKind::active);
    sheet->Hash = 0x0123456789ABCDEF;
    sheet->BuildIndices();
    return sheet;
}

// Bytes from pieces: each piece a list of bytes.
inline std::vector<uint8_t> Bytes(std::initializer_list<std::vector<uint8_t>> pieces)
{
    std::vector<uint8_t> out;
    for (const auto& piece : pieces)
        out.insert(out.end(), piece.begin(), piece.end());
    return out;
}

// A wire string: its length byte (short texts) and its characters.
inline std::vector<uint8_t> Str(const std::string& text)
{
    std::vector<uint8_t> out(text.size() + 1);
    out[0] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), out.begin() + 1);
    return out;
}

}  // namespace Torka::Test
