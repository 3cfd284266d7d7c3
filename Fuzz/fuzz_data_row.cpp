// Rows of the data tables as the data files hold them. The first input byte chooses the row type (or
// the whole datasheet), the rest is the JSON text. Text that is not such a row fails as a base error.
// Writing leaves out members at their type's default, which read back as the row's own defaults, so
// the text written after one round trip must stay the same over a second one; the derived-field rules
// of the row must then either fill it or fail as a base error.
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

using namespace Torka;

namespace {

template <class Row> Row ReadRoundTrip(const std::string& text)
{
    Row row = OstrelLib::LJson::FromJson<Row>(text);
    const std::string once =
        OstrelLib::LJson::ToJson(OstrelLib::LJson::FromJson<Row>(OstrelLib::LJson::ToJson(row)));
    if (OstrelLib::LJson::ToJson(OstrelLib::LJson::FromJson<Row>(once)) != once)
        std::abort();
    return row;
}

void ReadRow(uint8_t kind, const std::string& text)
{
    switch (kind % 14) {
    case 0: {
        UnitData unit = ReadRoundTrip<UnitData>(text);
        BattleDataProcess::ProcessUnit(unit);
        break;
    }
    case 1: {
        WeaponData weapon = ReadRoundTrip<WeaponData>(text);
        BattleDataProcess::ProcessWeapon(weapon);
        break;
    }
    case 2: {
        CardData card = ReadRoundTrip<CardData>(text);
        BattleDataProcess::ProcessCard(card, {});
        break;
    }
    case 3:
        ReadRoundTrip<CardSkillData>(text);
        break;
    case 4:
        ReadRoundTrip<CmdrCategoryData>(text);
        break;
    case 5:
        ReadRoundTrip<CmdrSkillData>(text);
        break;
    case 6: {
        EffectData effect = ReadRoundTrip<EffectData>(text);
        BattleDataProcess::ProcessEffect(effect);
        break;
    }
    case 7: {
        BattlePlayStyle style = ReadRoundTrip<BattlePlayStyle>(text);
        BattleDataProcess::ProcessPlayStyle(style);
        break;
    }
    case 8:
        ReadRoundTrip<CostData>(text);
        break;
    case 9:
        ReadRoundTrip<TeamPlayData>(text);
        break;
    case 10:
        ReadRoundTrip<BattleCommonData>(text);
        break;
    case 11:
        ReadRoundTrip<MapDesignData>(text);
        break;
    case 12: {
        UnitGroupData group = ReadRoundTrip<UnitGroupData>(text);
        BattleDataProcess::ProcessUnitGroup(group);
        break;
    }
    case 13:
        // The whole datasheet: its tables, the derived fields and the indices.
        BattleDatasheet::Load(text);
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    try {
        ReadRow(data[0], std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    } catch (const std::exception&) {
        // Not a row of that type, or a row that the derived-field rules refuse.
    }
    return 0;
}
