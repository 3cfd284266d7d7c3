/*
 * Turns the battle tables from parsed JSON into the form battles read. Load parses the text, has
 * ProcessDerivedFields run the per-row rules of BattleDataProcess, then builds the indices over
 * the result. The rules write into the rows themselves, which the tables hold by shared pointer,
 * and they compute each derived field afresh so that a second run gives the same result. The cell
 * parsers at the top turn sheet text into numbers and fall back to fixed values instead of
 * throwing.
 */
#include "Scripts/Share/BattleDatasheet.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LExtensionSplit.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/UnitSpawnParam.h"
#include "Scripts/Share/DatasheetIndices.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Torka {

namespace {

// The float truncated toward zero; NaN, infinities and values outside the 32-bit range give
// -2147483648, as the devices' conversion does.
int32_t TruncateToInt32(float f)
{
    // The negated test also catches NaN, which fails both comparisons. The upper bound is
    // exclusive because 2147483647 has no exact float, and casting a value out of range would be
    // undefined.
    if (!(f >= -2147483648.0f && f < 2147483648.0f))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(f);
}

int32_t AttackAtLevel1(const std::vector<int32_t>& attack)
{
    return attack.empty() ? 0 : attack.front();
}

}  // namespace

int32_t WeaponData::Int32Parser::Parse(std::string_view cell)
{
    // Integers are tried first because a float holds only 24 significant bits: 16777217 would come
    // back as 16777216. A cell such as "-2.9" falls through to the float path and gives -2.
    if (const auto n = OstrelLib::LNumberParse::ParseInt<int32_t>(cell))
        return *n;
    if (const auto f = OstrelLib::LNumberParse::ParseFloat(cell))
        return TruncateToInt32(*f);
    return 0;
}

float EffectData::EffectDurationParser::Parse(std::string_view cell)
{
    if (cell == "ONCE")
        return -1.0f;
    return OstrelLib::LNumberParse::ParseFloat(cell).value_or(0.0f);
}

namespace BattleDataProcess {

std::optional<IdSet> SplitIdSet(const std::string& text)
{
    // None and an empty set differ: "" gives none, while "," gives a set with no ids.
    if (text.empty())
        return std::nullopt;
    IdSet ids;
    for (const std::string_view item : OstrelLib::LExtenstion::Split(text, ','))
        if (!item.empty())
            ids.insert(std::string(item));
    return ids;
}

void ProcessUnitGroup(UnitGroupData& group)
{
    group.unitIdSet = SplitIdSet(group.unitId);
}

void ProcessCard(CardData& card, const DataTable<UnitData>& units)
{
    switch (card.cardType2) {
    case CardType2::normal:
        card.unitId = UnitSpawnParam(card.unit).GetFirstUnit().Id;
        break;
    case CardType2::mirror:
    case CardType2::spell:
        card.unitId = card.unit;
        break;
    default:
        card.unitId.reset();
        break;
    }
    // Cleared first, so a rerun after a table change cannot keep a row that unitId no longer
    // names.
    card.unitData.reset();
    if (card.unitId) {
        const auto it = units.find(*card.unitId);
        // Shares the table's row instead of copying it, so the hitRadius that ProcessUnit fills in
        // later shows here too.
        if (it != units.end())
            card.unitData = it->second;
    }
}

void ProcessUnit(UnitData& unit)
{
    unit.hitRadius = std::min(unit.moveWidth, unit.moveHeight) * 0.5f;
}

void ProcessWeapon(WeaponData& weapon)
{
    int32_t damage = 0;
    // Tested against zero, not for being positive, so healing weapons count too. Level 1 alone
    // decides: {0, 50} leaves the bit unset.
    if (AttackAtLevel1(weapon.infantry) != 0)
        damage |= static_cast<int32_t>(UnitTypeBits::infantry);
    if (AttackAtLevel1(weapon.light) != 0)
        damage |= static_cast<int32_t>(UnitTypeBits::light);
    if (AttackAtLevel1(weapon.heavy) != 0)
        damage |= static_cast<int32_t>(UnitTypeBits::heavy);
    if (AttackAtLevel1(weapon.building) != 0)
        damage |= static_cast<int32_t>(UnitTypeBits::building);
    if (AttackAtLevel1(weapon.object) != 0)
        damage |= static_cast<int32_t>(UnitTypeBits::object);
    weapon.damageTypes = static_cast<UnitTypeBits>(damage);
    // Ignored types leave targetTypes only. With attacks on infantry and light and light ignored,
    // damageTypes keeps both and targetTypes keeps infantry.
    weapon.targetTypes = static_cast<UnitTypeBits>(damage & ~static_cast<int32_t>(weapon.ignore));

    // The rings end before the first radius below 0.00001; the rates follow the radii.
    const auto end = std::find_if(weapon.splashRange.begin(), weapon.splashRange.end(),
                                  [](float r) { return r < 0.00001f; });
    // Radii {1.5, 0, 2} keep one ring, dropping the 2 as well, and rates {1, 0.5} are cut to {1}.
    // A rate list shorter than the rings is not padded, so readers must check its size.
    const auto kept = static_cast<std::size_t>(end - weapon.splashRange.begin());
    weapon.splashRange.resize(kept);
    if (kept == 0)
        weapon.splashAtkRate.clear();
    else if (weapon.splashAtkRate.size() > kept)
        weapon.splashAtkRate.resize(kept);

    weapon.supplySquadIds = SplitIdSet(weapon.supplySquad);
}

void ProcessEffect(EffectData& effect)
{
    // Only the tail is cut, since the position is the level: {0, 5, 0, 0} becomes {0, 5}. A list
    // of zeros ends up empty.
    while (!effect.value.empty() && effect.value.back() == 0.0f)
        effect.value.pop_back();
    while (!effect.value2.empty() && !effect.value2.back().has_value())
        effect.value2.pop_back();
}

void ProcessPlayStyle(BattlePlayStyle& style)
{
    const auto mapping = [](const std::string& expr) -> std::optional<MappingDic> {
        if (expr.empty())
            return std::nullopt;
        return BattleUtil::ParseMappingExpr(expr);
    };
    style.effectMappingDic = mapping(style.effectMapping);
    style.skillMappingDic = mapping(style.skillMapping);
    style.cardSkillMappingDic = mapping(style.cardSkillMapping);
}

}  // namespace BattleDataProcess

std::shared_ptr<BattleDatasheet> BattleDatasheet::Load(std::string_view json)
{
    // The JSON text "null" parses to a null pointer, which must be refused before the calls below
    // use it.
    auto sheet = OstrelLib::LJson::FromJson<std::shared_ptr<BattleDatasheet>>(json);
    if (!sheet)
        throw OstrelLib::FormatError("battle datasheet: the JSON text is null");
    sheet->ProcessDerivedFields();
    sheet->BuildIndices();
    return sheet;
}

void BattleDatasheet::BuildIndices()
{
    // The new indices are complete before the assignment, so an exception while building them
    // leaves the old pointer untouched.
    Indices = std::make_shared<DatasheetIndices>(*this);
}

void BattleDatasheet::ProcessDerivedFields()
{
    using namespace BattleDataProcess;
    // Null rows are skipped here and in the loops below. The map's values are const during
    // iteration, but the rows behind the pointers can still be changed.
    for (auto& [id, group] : UnitGroupData)
        if (group)
            ProcessUnitGroup(*group);
    for (auto& [id, card] : CardData)
        if (card)
            ProcessCard(*card, UnitData);
    for (auto& [id, unit] : UnitData)
        if (unit)
            ProcessUnit(*unit);
    for (auto& [id, weapon] : WeaponData)
        if (weapon)
            ProcessWeapon(*weapon);
    for (auto& [id, effect] : EffectData)
        if (effect)
            ProcessEffect(*effect);
    for (auto& [name, style] : BattlePlayStyle)
        if (style)
            ProcessPlayStyle(*style);
}

BattleDatasheet::BattleDatasheet() = default;
BattleDatasheet::~BattleDatasheet() = default;
// Copies the row pointers, not the rows: processing a copied sheet also changes the rows of the
// original. Indices is shared as well until BuildIndices runs on one of them.
BattleDatasheet::BattleDatasheet(const BattleDatasheet&) = default;
BattleDatasheet::BattleDatasheet(BattleDatasheet&&) noexcept = default;
BattleDatasheet& BattleDatasheet::operator=(const BattleDatasheet&) = default;
BattleDatasheet& BattleDatasheet::operator=(BattleDatasheet&&) noexcept = default;

}  // namespace Torka
