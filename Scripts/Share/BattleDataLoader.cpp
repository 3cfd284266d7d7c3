/*
 * Reads a folder of JSON tables into one BattleDatasheet and refuses it at the first fault, with
 * an error that names the file, the row and the field. LoadFolder drives the work: it parses one
 * file per table member, processes the derived fields, runs CheckTables, builds the indices and
 * takes the hash. CheckTables passes the rows to the Check functions through one TableChecker,
 * which remembers the current table and row, so that a check names just the field. Parameters held
 * as text are read according to the row's skill type, condition or effect type.
 */
#include "Scripts/Share/BattleDataLoader.h"

#include "Scripts/Share/TorkaGameDataProcess.h"

#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LUtil.h"
#include "Externals/OstrelLib/LUtilHash.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/CmdrSkillEffect.h"
#include "Scripts/Battle/CmdrSkillInst.h"
#include "Scripts/Battle/Component/EffectCondition.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/UnitSpawnParam.h"
#include "Scripts/Battle/WeaponInst.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>
#include <type_traits>

namespace Torka {

// The message starts with the file's path, so callers pass just the fault itself; the path is also
// kept apart in mFile.
DataFileError::DataFileError(const std::filesystem::path& file, const std::string& what)
    : OstrelLib::FormatError(file.string() + ": " + what), mFile(file)
{
}

namespace BattleDataLoader {

namespace {

namespace fs = std::filesystem;

// The listed members of the datasheet that are tables, each read from a file of its name.
template <class Member> constexpr bool IsTable = !std::is_arithmetic_v<typename Member::Type>;

// The quotes keep an empty or blank id visible in a message.
std::string Quoted(std::string_view text)
{
    return fmt::format("\"{}\"", text);
}

// Checks the rows of one table after another; every fault names the table's file, the row (its JSON
// path in the file) and the field.
class TableChecker
{
public:
    // The folder and the sheet are held by reference and must outlive the checker. CheckTables
    // meets this by keeping its checker local.
    TableChecker(const fs::path& dir, const BattleDatasheet& sheet) : mDir(dir), mSheet(sheet) {}

    const BattleDatasheet& Sheet() const { return mSheet; }

    // The rows of `table`, keyed by their own id (`idOf`), are checked by `check(row)`.
    template <class Row, class IdOf, class Check>
    void Rows(const char* table, const DataTable<Row>& rows, IdOf idOf, Check check)
    {
        // Fail builds its message from mTable and mRow, so both are set before anything about the
        // row is tested.
        mTable = table;
        for (const auto& [key, row] : rows) {
            mRow = "$." + key;
            // The null test comes first because idOf and check both take the row by reference.
            if (!row)
                Fail({}, "null where a row is required");
            const std::string& id = idOf(*row);
            // Other tables refer to a row by its key, while the row carries its own id; a mismatch
            // would give one row two names.
            if (id != key)
                Fail({}, fmt::format("the row's id is {}, not its key", Quoted(id)));
            check(*row);
        }
    }
    // A single record or a list item: the path of the row is given.
    void Row(const char* table, std::string path)
    {
        // Both values stay in force until the next Row, Rows or Indices call, so a check outside a
        // table loop calls this first.
        mTable = table;
        mRow = std::move(path);
    }

    // Throws, so the first fault ends the whole check and code after a call may rely on the tested
    // condition. In UnitData, row "$.tank" with field "hp[2]" gives "UnitData.json: $.tank.hp[2]:
    // 0 is not above 0", preceded by the folder. An empty field leaves the row's path alone.
    [[noreturn]] void Fail(std::string_view field, const std::string& what) const
    {
        std::string where = mRow;
        // A field that starts with an index is joined without a dot: "$" and "[3]" give "$[3]",
        // not "$.[3]".
        if (!field.empty())
            where += field.front() == '[' ? std::string(field) : "." + std::string(field);
        throw DataFileError(mDir / (mTable + ".json"), where + ": " + what);
    }

    // An id of another table; an empty id names nothing and passes.
    template <class Row>
    void Id(std::string_view field, const std::string& id, const DataTable<Row>& table,
            const char* name) const
    {
        // Because empty ids pass here, a field that must name something needs its own test, as
        // cardSkillId of spell cards and costId of play styles have.
        if (!id.empty() && !table.contains(id))
            Fail(field, fmt::format("{} is not in {}", Quoted(id), name));
    }
    // The ids of a comma list (items trimmed, empty ones dropped).
    template <class Row>
    void IdList(std::string_view field, const std::string& list, const DataTable<Row>& table,
                const char* name) const
    {
        // The message quotes both the unknown id and the whole list, since a list can name many
        // rows. An empty list passes, as it has no items.
        for (const std::string& id : OstrelLib::LExtenstion::ParseCSV(list))
            if (!table.contains(id))
                Fail(field, fmt::format("{} of {} is not in {}", Quoted(id), Quoted(list), name));
    }
    template <class Row>
    void IdArray(std::string_view field, const std::vector<std::string>& ids, const DataTable<Row>& table,
                 const char* name) const
    {
        // The index becomes part of the field, so a fault in the second entry of effectId reads
        // "effectId[1]". Empty entries pass, as in Id.
        for (std::size_t i = 0; i < ids.size(); ++i)
            Id(fmt::format("{}[{}]", field, i), ids[i], table, name);
    }
    // Every unit of a spawn expression, alternatives included; an empty expression passes.
    void SpawnExpression(std::string_view field, const std::string& expression) const
    {
        if (expression.empty())
            return;
        // The text is parsed by the UnitSpawnParam class itself, so the check sees the same units
        // and counts that the class hands out.
        const UnitSpawnParam param(expression);
        for (const auto& item : param.GetAllUnit()) {
            if (item.Id.empty())
                Fail(field, fmt::format("{} has an item without a unit id", Quoted(expression)));
            if (!mSheet.UnitData.contains(item.Id))
                Fail(field, fmt::format("{} of {} is not in UnitData", Quoted(item.Id), Quoted(expression)));
            // The count must lie within 0 to MaxSpawnUnitCount; 0 itself passes.
            if (item.Count < 0)
                Fail(field, fmt::format("the count {} of {} is negative", item.Count, Quoted(expression)));
            if (item.Count > MaxSpawnUnitCount)
                Fail(field, fmt::format("the count {} of {} is above the bound {}", item.Count,
                                        Quoted(expression), MaxSpawnUnitCount));
        }
    }
    // A count that sizes work: at most `bound` (NaN fails too).
    template <class Number> void AtMost(std::string_view field, Number value, int32_t bound) const
    {
        // The comparison is negated on purpose: NaN <= bound is false, so NaN is refused, whereas
        // `value > bound` would let it through.
        if (!(value <= bound))
            Fail(field, fmt::format("{} is above the bound {}", value, bound));
    }
    // Speeds, ranges and counts: 0 or more (NaN fails too).
    template <class Number> void NotNegative(std::string_view field, Number value) const
    {
        if (!(value >= 0))
            Fail(field, fmt::format("{} is negative", value));
    }
    // Hit points: above 0 (an actor of 0 HP or less is dead).
    template <class Number> void Positive(std::string_view field, const std::vector<Number>& values) const
    {
        // Goes over the entries that exist and asks for no minimum length, so an empty array
        // passes; CheckUnit pairs it with Levels for that reason.
        for (std::size_t i = 0; i < values.size(); ++i)
            if (!(values[i] > 0))
                Fail(fmt::format("{}[{}]", field, i), fmt::format("{} is not above 0", values[i]));
    }
    // The list form of the check above, naming the entry at fault by its index. An empty list
    // passes.
    template <class Number> void NotNegative(std::string_view field, const std::vector<Number>& values) const
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            NotNegative(fmt::format("{}[{}]", field, i), values[i]);
    }
    // A per-level array reaches the highest level.
    template <class Value> void Levels(std::string_view field, const std::vector<Value>& values) const
    {
        // This is a lower bound only: with a MaxLevel of 10, nine entries fail, while ten or
        // twelve pass.
        const auto levels = static_cast<std::size_t>(Const::MaxLevel);
        if (values.size() < levels)
            Fail(field,
                 fmt::format("{} entries, levels 1 to {} need {}", values.size(), Const::MaxLevel, levels));
    }
    // Both sides of every item of a mapping expression name rows of `table`.
    template <class Row>
    void Mapping(std::string_view field, const std::optional<MappingDic>& mapping,
                 const DataTable<Row>& table, const char* name) const
    {
        // No mapping at all is valid. In a mapping that exists, an empty side passes too, because
        // Id accepts empty ids.
        if (!mapping)
            return;
        for (const auto& [from, to] : *mapping) {
            Id(field, from, table, name);
            Id(field, to, table, name);
        }
    }
    // Datasheet indices: not negative, each taken once in its table.
    template <class Row> void Indices(const char* table, const DataTable<Row>& rows)
    {
        // Maps an index to the key of the row that took it first, so that the message can name
        // both rows. If rows a and b both have index 7, the fault is reported at "$.b._index" and
        // says that 7 is the index of a too.
        tsl::ordered_map<int32_t, std::string> taken;
        mTable = table;
        for (const auto& [key, row] : rows) {
            mRow = "$." + key;
            // The row is dereferenced without a null test, so Rows must have gone over the same
            // table before; CheckTables keeps that order.
            NotNegative("_index", row->_index);
            const auto [at, inserted] = taken.emplace(row->_index, key);
            if (!inserted)
                Fail("_index", fmt::format("{} is the index of {} too", row->_index, at->second));
        }
    }

private:
    const fs::path& mDir;
    const BattleDatasheet& mSheet;
    // The table and row under check, shared by the checks through Fail. They change as the loops
    // advance.
    std::string mTable;
    std::string mRow;
};

// Checks one unit. The weapons, spawn expressions and effects it names may be left empty, but what
// is named must exist.
void CheckUnit(TableChecker& c, const UnitData& unit)
{
    const BattleDatasheet& s = c.Sheet();
    // Levels asks for an entry per level and Positive for a value above 0 in each entry, those
    // beyond the highest level included. Neither covers the other's case.
    c.Levels("hp", unit.hp);
    c.Positive("hp", unit.hp);
    c.Id("weapon", unit.weapon, s.WeaponData, "WeaponData");
    c.Id("secondWeapon", unit.secondWeapon, s.WeaponData, "WeaponData");
    c.Id("squadWeapon", unit.squadWeapon, s.WeaponData, "WeaponData");
    c.Id("weaponIdOnDeath", unit.weaponIdOnDeath, s.WeaponData, "WeaponData");
    c.SpawnExpression("spawnOnDeathUnit", unit.spawnOnDeathUnit);
    c.SpawnExpression("trainingUnit", unit.trainingUnit);
    // The training time matters just when a training unit is named; without one, 0 seconds is
    // accepted. Written as a negated comparison so that NaN fails as well.
    if (!unit.trainingUnit.empty() && !(unit.trainingSeconds > 0))
        c.Fail("trainingSeconds", fmt::format("{} is not above 0 for a training unit", unit.trainingSeconds));
    c.SpawnExpression("spawnOnArriveUnit", unit.spawnOnArriveUnit);
    c.SpawnExpression("spawnOnEngageUnit", unit.spawnOnEngageUnit);
    c.IdList("effectIds", unit.effectIds, s.EffectData, "EffectData");
    c.NotNegative("viewRange", unit.viewRange);
    c.NotNegative("moveSpeed", unit.moveSpeed);
    c.NotNegative("rotateSpeed", unit.rotateSpeed);
    c.NotNegative("moveWidth", unit.moveWidth);
    c.NotNegative("moveHeight", unit.moveHeight);
    c.NotNegative("deployDistance", unit.deployDistance);
    c.NotNegative("spawnOnDeathCount", unit.spawnOnDeathCount);
    c.NotNegative("trainingUnitCount", unit.trainingUnitCount);
}

// Checks one weapon. The five arrays per target type must each reach the highest level, even where
// the weapon does no damage to that type, in which case they hold entries of 0.
void CheckWeapon(TableChecker& c, const WeaponData& weapon)
{
    const BattleDatasheet& s = c.Sheet();
    c.Levels("infantry", weapon.infantry);
    c.Levels("light", weapon.light);
    c.Levels("heavy", weapon.heavy);
    c.Levels("building", weapon.building);
    c.Levels("object", weapon.object);
    c.IdArray("effectId", weapon.effectId, s.EffectData, "EffectData");
    c.IdArray("beforeEffectId", weapon.beforeEffectId, s.EffectData, "EffectData");
    c.Id("selfEffectId", weapon.selfEffectId, s.EffectData, "EffectData");
    c.SpawnExpression("spawnUnit", weapon.spawnUnit);
    c.IdList("supplySquad", weapon.supplySquad, s.UnitData, "UnitData");
    c.NotNegative("atkSpeed", weapon.atkSpeed);
    c.NotNegative("atkRangeMin", weapon.atkRangeMin);
    c.NotNegative("atkRangeMax", weapon.atkRangeMax);
    c.NotNegative("extraAtkRange", weapon.extraAtkRange);
    c.NotNegative("projectileSpeed", weapon.projectileSpeed);
    c.NotNegative("projectileSpreadRadius", weapon.projectileSpreadRadius);
    c.NotNegative("projectileSpreadGuarantee", weapon.projectileSpreadGuarantee);
    c.NotNegative("rotateSpeed", weapon.rotateSpeed);
    c.NotNegative("spawnUnitCount", weapon.spawnUnitCount);
    // Bounded from above because the count sets how much work a shot makes, unlike the speeds and
    // ranges before it, which are just kept from being negative.
    c.AtMost("projectileCount", weapon.projectileCount, MaxProjectileCount);
}

void CheckCard(TableChecker& c, const CardData& card)
{
    const BattleDatasheet& s = c.Sheet();
    // Tested first, since the tests below choose by cardType2 and a number outside the enumeration
    // would match none of them.
    if (!OstrelLib::LEnum<CardType2>::IsDefined(card.cardType2))
        c.Fail("cardType2", fmt::format("{} is no CardType2 (normal 0, mirror 1, spell 2)",
                                        static_cast<int32_t>(card.cardType2)));
    // Only a normal card has its unit text checked as a spawn expression; mirror and spell cards
    // skip this step but not the next one.
    if (card.cardType2 == CardType2::normal)
        c.SpawnExpression("unit", card.unit);
    // unitData is the card's link to its unit. It is required for each card type, so a mirror or
    // spell card without one is refused too.
    if (!card.unitData)
        c.Fail("unit", fmt::format("{} names no unit of UnitData", Quoted(card.unit)));
    // Needed beside the Id call below, which accepts an empty id and so would let a spell card
    // without a skill pass.
    if (card.cardType2 == CardType2::spell && card.cardSkillId.empty())
        c.Fail("cardSkillId", "a spell card names its card skill");
    c.Id("cardSkillId", card.cardSkillId, s.CardSkillData, "CardSkillData");
    c.NotNegative("waitMpCount", card.waitMpCount);
}

void CheckCardSkill(TableChecker& c, const CardSkillData& skill)
{
    const BattleDatasheet& s = c.Sheet();
    // A weapon attack aimed on the field fires the weapon named by value3; with a button value3 lists
    // the designated targets instead.
    if (skill.skillType == CmdrSkillType::weaponAttack && skill.actionType != CmdrActionType::button)
        c.Id("value3", skill.value3, s.WeaponData, "WeaponData");
    c.Id("effectId", skill.effectId, s.EffectData, "EffectData");
}

// The weapons a strike fires: value3 names one, or with a button lists "weapon id, x, y" shots joined
// by '+'.
void CheckStrikeWeapons(TableChecker& c, const CmdrSkillData& skill)
{
    const auto& weapons = c.Sheet().WeaponData;
    // The list form belongs to weaponAttack with a button alone. The random and target variants
    // take the single weapon below whatever their action type.
    if (skill.skillType == CmdrSkillType::weaponAttack && skill.actionType == CmdrActionType::button) {
        // Split in two steps, first at '+' into shots, then at ',' into items: "gun,3,4+gun,5,6"
        // gives two shots of three items each. "gun,3" has two items and is refused.
        const auto parts = OstrelLib::LExtenstion::ParseCSV(skill.value3, false, '+');
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const auto items = OstrelLib::LExtenstion::ParseCSV(parts[i], false, ',');
            if (items.size() != 3)
                c.Fail("value3", fmt::format("designated shot {} ({}) has {} items, not \"weapon id, x, y\"",
                                             i, Quoted(parts[i]), items.size()));
            if (!weapons.contains(items[0]))
                c.Fail("value3",
                       fmt::format("designated shot {}: {} is not in WeaponData", i, Quoted(items[0])));
        }
        return;
    }
    // Looked up directly rather than through Id, so an empty value3 fails: a strike has to name
    // its weapon.
    if (!weapons.contains(skill.value3))
        c.Fail("value3", fmt::format("{} is not in WeaponData", Quoted(skill.value3)));
}

// value3 of applyEffect (a CmdrTargetBase name allowed) and spawnEffect: unit and unit-group ids.
void CheckSkillUnitIds(TableChecker& c, const CmdrSkillData& skill, bool baseNames)
{
    const BattleDatasheet& s = c.Sheet();
    // With baseNames, a text that parses to a CmdrTargetBase member other than none is a target
    // name and is not looked up as an id. Without it, such a name is treated like an id and must
    // be a unit or a unit group.
    if (skill.value3.empty() ||
        (baseNames && OstrelLib::LUtil::ParseEnum<CmdrTargetBase>(skill.value3) != CmdrTargetBase::none))
        return;
    // One list may mix unit ids and group ids, as each id is looked up in both tables.
    for (const std::string& id : OstrelLib::LExtenstion::ParseCSV(skill.value3))
        if (!s.UnitData.contains(id) && !s.UnitGroupData.contains(id))
            c.Fail("value3",
                   fmt::format("{} of {} is {}in UnitData or UnitGroupData", Quoted(id), Quoted(skill.value3),
                               baseNames ? "no CmdrTargetBase name and not " : "not "));
}

// Both cards of every change pair of a changeCard skill (items of other than two pieces are ignored).
void CheckCardChanges(TableChecker& c, const CmdrSkillData& skill)
{
    // The pairs come from the parser in BattleUtil, and both the card replaced and its replacement
    // are looked up.
    for (const auto& [from, to] : BattleUtil::ParseMappingExpr(skill.value3))
        for (const std::string* id : {&from, &to})
            if (!c.Sheet().CardData.contains(*id))
                c.Fail("value3", fmt::format("{} of the change {} -> {} is not in CardData", Quoted(*id),
                                             Quoted(from), Quoted(to)));
}

// Checks one commander skill: first the fields common to the skill types, then the value fields,
// whose meaning depends on skillType.
void CheckCmdrSkill(TableChecker& c, const CmdrSkillData& skill)
{
    const BattleDatasheet& s = c.Sheet();
    c.Id("category", skill.category, s.CmdrCategoryData, "CmdrCategoryData");
    c.Id("showMarkForUnitId", skill.showMarkForUnitId, s.UnitData, "UnitData");
    c.Id("effectId", skill.effectId, s.EffectData, "EffectData");
    c.NotNegative("stackCount", skill.stackCount);
    // A type can be a valid enumeration member and still have no class behind it, so the skill
    // classes are asked rather than the enumeration.
    if (!CmdrSkillInst::HasKind(skill.skillType))
        c.Fail("skillType", fmt::format("{} has no skill class",
                                        Quoted(OstrelLib::LEnum<CmdrSkillType>::ToString(skill.skillType))));
    // The cases fall through from the kind with most demands to the kinds with fewest, so their
    // order matters. deployUnitMp, for example, has value1, value2 and value3 checked,
    // deployUnitRnd value2 and value3, and deployUnit value3 alone.
    switch (skill.skillType) {
    // value2 is bounded for this strike only; the weapon check that follows is shared with the two
    // other strikes.
    case CmdrSkillType::weaponAttackTarget:
        c.AtMost("value2", skill.value2, MaxSkillRepeatCount);
        [[fallthrough]];
    case CmdrSkillType::weaponAttack:
    case CmdrSkillType::weaponAttackRnd:
        CheckStrikeWeapons(c, skill);
        break;
    case CmdrSkillType::deployUnitMp:
        // The skill counts MP in steps of value1 rounded; a step below 1 would count for ever.
        if (OstrelLib::LMath::Round(skill.value1) < 1)
            c.Fail("value1", fmt::format("{} MP per spawn rounds below 1", skill.value1));
        [[fallthrough]];
    // value2 is a repeat count for this kind and for deployUnitMp above, so it is capped before
    // the spawn expression is checked.
    case CmdrSkillType::deployUnitRnd:
        c.AtMost("value2", skill.value2, MaxSkillRepeatCount);
        [[fallthrough]];
    case CmdrSkillType::deployUnit:
    case CmdrSkillType::deployUnitAuto:
    case CmdrSkillType::deployUnitAdd:
    case CmdrSkillType::deployUnitDeath:
        c.SpawnExpression("value3", skill.value3);
        break;
    case CmdrSkillType::changeCard:
        CheckCardChanges(c, skill);
        break;
    case CmdrSkillType::applyEffect:
    case CmdrSkillType::spawnEffect:
        // The flag lets applyEffect name a CmdrTargetBase in value3; for spawnEffect the same text
        // must consist of ids.
        CheckSkillUnitIds(c, skill, skill.skillType == CmdrSkillType::applyEffect);
        [[fallthrough]];
    case CmdrSkillType::effectRoad:
    case CmdrSkillType::effectLane:
        // These kinds do nothing but hand out their effect.
        if (skill.effectId.empty())
            c.Fail("effectId", "the kind hands out an effect and names none");
        break;
    // The remaining kinds have no checks beyond those common to the skill types above.
    default:
        break;
    }
}

void CheckPlayStyle(TableChecker& c, const BattlePlayStyle& style)
{
    const BattleDatasheet& s = c.Sheet();
    // Looked up directly, not through Id, so that an empty costId fails: a play style needs its
    // costs.
    if (!s.CostData.contains(style.costId))
        c.Fail("costId", fmt::format("{} is not in CostData", Quoted(style.costId)));
    // Each entry of spawnEffect is itself a comma list, so a fault names the entry by index and
    // the id within its text.
    for (std::size_t i = 0; i < style.spawnEffect.size(); ++i)
        c.IdList(fmt::format("spawnEffect[{}]", i), style.spawnEffect[i], s.EffectData, "EffectData");
    c.Id("mainBaseEffect", style.mainBaseEffect, s.EffectData, "EffectData");
    c.Id("bunkerEffect", style.bunkerEffect, s.EffectData, "EffectData");
    // The parsed dictionaries are checked, but the messages name the text fields they belong to,
    // which are the ones to correct in the file.
    c.Mapping("effectMapping", style.effectMappingDic, s.EffectData, "EffectData");
    c.Mapping("skillMapping", style.skillMappingDic, s.CmdrSkillData, "CmdrSkillData");
    // These pairs are looked up in CardData, not in CardSkillData as the field's name might
    // suggest.
    c.Mapping("cardSkillMapping", style.cardSkillMappingDic, s.CardData, "CardData");
    c.NotNegative("doubleSpeed", style.doubleSpeed);
}

// An enumeration name as the condition kinds read it: exact, blanks around it aside. An empty text
// passes (it reads as 0 on purpose).
template <class E> void EnumName(TableChecker& c, std::string_view field, std::string_view text)
{
    const std::string_view name = OstrelLib::LExtenstion::TrimAsciiBlanks(text);
    // An empty name is left to pass before the lookup, which would find no member for it.
    if (!name.empty() && !OstrelLib::LEnum<E>::FromName(name))
        c.Fail(field, fmt::format("{} names no member of {}", Quoted(name), OstrelLib::LEnum<E>::TypeName()));
}

// The team of the destroy counters: "me" or a TargetTeam name.
void CounterTeam(TableChecker& c, const std::string& team)
{
    // "me" is no member of TargetTeam, so it is let through before the lookup. An empty team
    // passes in EnumName.
    if (team != "me")
        EnumName<TargetTeam>(c, "conditionValue", team);
}

// The filter of withFriendly and the destroy counters: unit type names, or, when no piece names a type,
// unit ids (with unitGroups, unit-group ids too). A piece that is neither is refused.
void UnitFilter(TableChecker& c, const std::vector<std::string>& parts, bool unitGroups)
{
    const BattleDatasheet& s = c.Sheet();
    // One piece that names a type makes the whole filter a type filter. "heavy|light" passes as
    // types. "heavy|tank_a" is refused at tank_a even if a unit has that id. With no type name in
    // it, "tank_a|tank_b" is looked up as unit ids.
    const bool byType = std::ranges::any_of(parts, [](const std::string& part) {
        return OstrelLib::LEnum<UnitTypeBits>::FromName(part).has_value();
    });
    for (const std::string& part : parts) {
        if (byType) {
            EnumName<UnitTypeBits>(c, "conditionValue", part);
            continue;
        }
        // Group ids count only when the caller allows them: the destroy counters do, withFriendly
        // does not.
        if (!s.UnitData.contains(part) && !(unitGroups && s.UnitGroupData.contains(part)))
            c.Fail("conditionValue", fmt::format("{} names no member of UnitTypeBits and no unit{}",
                                                 Quoted(part), unitGroups ? " or unit group" : ""));
    }
}

// The parameters of the conditions that name enumeration members, units or effects.
void CheckConditionValue(TableChecker& c, const EffectData& effect)
{
    namespace Ext = OstrelLib::LExtenstion;
    const std::string& value = effect.conditionValue;
    // conditionValue is one text whose layout depends on the condition. Each case picks out the
    // pieces that hold names; conditions without a case here pass unchecked.
    switch (effect.condition) {
    case EffectConditionType::deployArea:
        // Compared with the unit's deploy area name as written.
        if (!value.empty() && !OstrelLib::LEnum<DeployArea>::FromName(value))
            c.Fail("conditionValue", fmt::format("{} names no member of DeployArea", Quoted(value)));
        break;
    case EffectConditionType::unitType:
    case EffectConditionType::enemyDeployUnit:
        EnumName<UnitTypeBits>(c, "conditionValue", value);
        break;
    case EffectConditionType::area:
        EnumName<TargetTeam>(c, "conditionValue", value);
        break;
    case EffectConditionType::weaponUsage:
        // The weapon type is the second piece; the first is not checked here.
        EnumName<WeaponTypeBits>(c, "conditionValue", Ext::SplitWord(value, ',').Item2);
        break;
    case EffectConditionType::withFriendly:
        // The filter is the third piece and is read in turn as a comma list. An empty filter gives
        // no pieces and passes.
        UnitFilter(c, Ext::ParseCSV(Ext::SplitWord3(value, ',', true).Item3), false);
        break;
    case EffectConditionType::destroy: {
        // Of the five pieces, the first is the team and the fourth the filter. The filter
        // separates its own items with '|', since the comma already separates the pieces.
        const auto parts = Ext::SplitWord5(value, ',', true);
        CounterTeam(c, parts.Item1);
        UnitFilter(c, Ext::ParseCSV(parts.Item4, true, '|'), true);
        break;
    }
    case EffectConditionType::attackDestroy: {
        const auto parts = Ext::SplitWord4(value, ',', true);
        CounterTeam(c, parts.Item1);
        const std::string& filter = parts.Item4;
        // A filter that as a whole names a type is accepted at once. Otherwise it is split as a
        // comma list, not at '|' as for destroy above.
        if (!OstrelLib::LEnum<UnitTypeBits>::FromName(filter))
            UnitFilter(c, Ext::ParseCSV(filter), true);
        break;
    }
    case EffectConditionType::haveEffect:
    case EffectConditionType::haveNotEffect:
        c.IdList("conditionValue", value, c.Sheet().EffectData, "EffectData");
        break;
    default:
        break;
    }
}

// The effect ids that the kind attaches, removes or refuses: value2 (every level) or value3.
void CheckKindEffectIds(TableChecker& c, const EffectData& effect)
{
    const auto& effects = c.Sheet().EffectData;
    // The fields that hold effect ids differ by effect type, as does their layout: one id, a comma
    // list, or pieces of a longer text. A new effect type that refers to effects needs a case
    // here, or a misspelt id goes unreported.
    switch (effect.type) {
    case EffectType::applyEffect:
    case EffectType::assignEffect:
    case EffectType::clearEffect:
    case EffectType::immuneEffect:
    case EffectType::coma:
    case EffectType::determination:
        // A level's entry may be null, which means no text for that level; it is skipped, so the
        // test must come before the dereference.
        for (std::size_t i = 0; i < effect.value2.size(); ++i)
            if (effect.value2[i])
                c.IdList(fmt::format("value2[{}]", i), *effect.value2[i], effects, "EffectData");
        break;
    case EffectType::rebuild:
        // Three ids: the coma of the friends around, the start and the success effect.
        for (std::size_t i = 0; i < effect.value2.size(); ++i) {
            if (!effect.value2[i])
                continue;
            // A rebuild text "a,b,c" yields the three ids a, b and c. Each may be empty, since Id
            // accepts that.
            const auto [coma, start, success] =
                OstrelLib::LExtenstion::SplitWord3(*effect.value2[i], ',', true);
            for (const std::string* id : {&coma, &start, &success})
                c.Id(fmt::format("value2[{}]", i), *id, effects, "EffectData");
        }
        break;
    case EffectType::retreat:
        // The arrive effect.
        for (std::size_t i = 0; i < effect.value2.size(); ++i)
            if (effect.value2[i])
                c.Id(fmt::format("value2[{}]", i), *effect.value2[i], effects, "EffectData");
        break;
    case EffectType::vordalAce2:
        // The effect held while retreating, after the two rectangles.
        for (std::size_t i = 0; i < effect.value2.size(); ++i)
            if (effect.value2[i])
                c.Id(fmt::format("value2[{}]", i),
                     OstrelLib::LExtenstion::SplitWord3(*effect.value2[i], '|', true).Item3, effects,
                     "EffectData");
        // This type refers to effects twice: per level in value2, checked above, and once for the
        // row in value3.
        c.Id("value3", effect.value3, effects, "EffectData");
        break;
    case EffectType::vordalAce:
        c.Id("value3", effect.value3, effects, "EffectData");
        break;
    // For these types value3 holds the effect ids. What value2 means for captureWeapon and
    // overHeat is checked in CheckKindReferences.
    case EffectType::demolition:
    case EffectType::provocation:
    case EffectType::captureWeapon:
    case EffectType::overHeat:
    case EffectType::delayedDamage:
        c.IdList("value3", effect.value3, effects, "EffectData");
        break;
    default:
        break;
    }
}

// The weapons, cards and entrance kinds that the weapon and card kinds name, and the overheat limit.
void CheckKindReferences(TableChecker& c, const EffectData& effect)
{
    const BattleDatasheet& s = c.Sheet();
    // Calls `check` once per entry of value2 with the field's name and text. A null entry is
    // handed on as an empty string, not skipped as in CheckKindEffectIds, so that a type that
    // needs a text per level can refuse it.
    const auto eachValue2 = [&](const auto& check) {
        for (std::size_t i = 0; i < effect.value2.size(); ++i)
            check(fmt::format("value2[{}]", i), effect.value2[i] ? *effect.value2[i] : std::string());
    };
    switch (effect.type) {
    case EffectType::useWeapon:
    case EffectType::deathBlow:
    case EffectType::changePrimaryWeapon:
    case EffectType::changeWeapon:
    case EffectType::coolTimeWeapon:
        // An empty array has to be refused separately: eachValue2 would make no call and the
        // missing weapon would go unnoticed.
        if (effect.value2.empty())
            c.Fail("value2", "the kind names the weapon it uses");
        eachValue2([&](const std::string& field, const std::string& id) {
            // Comes before Id, which would accept the empty id of a null or blank level.
            if (id.empty())
                c.Fail(field, "the kind names the weapon it uses");
            c.Id(field, id, s.WeaponData, "WeaponData");
        });
        break;
    case EffectType::captureWeapon:
        // Here a null or empty entry passes, as it gives an empty list. The same goes for the
        // cards of spawnCard below.
        eachValue2([&](const std::string& field, const std::string& ids) {
            c.IdList(field, ids, s.WeaponData, "WeaponData");
        });
        break;
    case EffectType::spawnCard:
        eachValue2([&](const std::string& field, const std::string& ids) {
            c.IdList(field, ids, s.CardData, "CardData");
        });
        // Read as written (case-sensitive): a name of no member would spawn at no entrance.
        for (const std::string& name : OstrelLib::LExtenstion::ParseCSV(effect.value3))
            if (!OstrelLib::LEnum<MapItemType>::FromName(name))
                c.Fail("value3", fmt::format("{} of {} names no member of MapItemType", Quoted(name),
                                             Quoted(effect.value3)));
        break;
    case EffectType::overHeat: {
        // As with the weapons above, an array without entries would otherwise pass without a
        // single heat being read.
        if (effect.value2.empty())
            c.Fail("value2", "an overHeat effect needs its maximum heat above 0");
        eachValue2([&](const std::string& field, const std::string& text) {
            // The maximum heat is the first piece of the text: "100,5" is read as 100 and passes.
            // A text that cannot be read falls back to 0 and fails the test below.
            const std::string maxHeat = OstrelLib::LExtenstion::SplitWord4(text, ',', true).Item1;
            const float heat = OstrelLib::LUtil::ParseFloat(maxHeat, 0.0f);
            if (!(heat > 0.0f))
                c.Fail(field, fmt::format("the maximum heat of {} is not above 0", Quoted(text)));
        });
        break;
    }
    default:
        break;
    }
}

// Checks one effect: its condition, the parameters of its type, its chained effect and last
// whether the type has an implementation. A row with several faults is reported for the first in
// this order.
void CheckEffect(TableChecker& c, const EffectData& effect)
{
    const BattleDatasheet& s = c.Sheet();
    if (!EffectCondition::HasClass(effect.condition))
        c.Fail("condition",
               fmt::format("{} has no condition class",
                           Quoted(OstrelLib::LEnum<EffectConditionType>::ToString(effect.condition))));
    CheckConditionValue(c, effect);
    // The chance per level (trailing zeros are cut, so a chance of 0 everywhere leaves none).
    if (effect.type == EffectType::demolition && effect.value.empty())
        c.Fail("value", "a demolition effect needs a chance above 0 for some level");
    // The two calls divide the references of a type: effect ids here, and weapons, cards, entrance
    // names and the heat limit in the next. Some types, such as overHeat, have a case in both.
    CheckKindEffectIds(c, effect);
    CheckKindReferences(c, effect);
    c.Id("chainEffect", effect.chainEffect, s.EffectData, "EffectData");
    if (!EffectInst::HasKind(effect.type))
        c.Fail("type", fmt::format("{} has no effect kind",
                                   Quoted(OstrelLib::LEnum<EffectType>::ToString(effect.type))));
}

// Start, maximum and recovery of both resources may be 0 but neither negative nor NaN.
void CheckCost(TableChecker& c, const CostData& cost)
{
    c.NotNegative("mpStartPoint", cost.mpStartPoint);
    c.NotNegative("mpMaxPoint", cost.mpMaxPoint);
    c.NotNegative("mpRecoverySpeed", cost.mpRecoverySpeed);
    c.NotNegative("cpStartPoint", cost.cpStartPoint);
    c.NotNegative("cpMaxPoint", cost.cpMaxPoint);
    c.NotNegative("cpRecoverySpeed", cost.cpRecoverySpeed);
}

}  // namespace

int64_t DataHash(const BattleDatasheet& sheet)
{
    // The hash is written into the sheet it is taken from, so a copy takes the write and the
    // caller's sheet stays as it was.
    BattleDatasheet copy = sheet;
    TorkaGameDataProcess::ProcessBattleDataHash(copy);
    return copy.Hash;
}

const std::vector<std::string>& TableNames()
{
    // Built once on first use, in the order in which the members are listed, and then shared; the
    // returned reference stays valid while the program runs.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> tables;
        OstrelLib::LRecord<BattleDatasheet>::ForEachMember([&](auto member) {
            // Arithmetic members are plain values of the sheet and have no file. LoadFolder
            // applies the same test, so this list matches the files it reads.
            if constexpr (IsTable<decltype(member)>)
                tables.emplace_back(member.name);
        });
        return tables;
    }();
    return names;
}

std::string ReadTextFile(const std::filesystem::path& file)
{
    std::error_code ec;
    // The error_code form keeps filesystem errors from being thrown under their own type. A status
    // that is neither of the two cases below, such as a denied access, goes on to the attempt to
    // open the file.
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found)
        throw DataFileError(file, "no such file");
    if (status.type() == fs::file_type::directory)
        throw DataFileError(file, "is a folder, not a file");
    // Binary mode keeps the bytes as they are in the file, without line-end conversion.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw DataFileError(file, "cannot be opened for reading");
    std::ostringstream text;
    // For an empty file the insertion sets the failbit of `text`, not of `in`, and an empty string
    // is returned.
    text << in.rdbuf();
    if (in.bad())
        throw DataFileError(file, "cannot be read");
    return text.str();
}

// Works in three passes: the rows of each table, then the uniqueness of the indices, then the
// records and lists that are not keyed tables. References between tables are tested by key alone,
// so a row may refer to a table whose own rows come later.
void CheckTables(const std::filesystem::path& dir, const BattleDatasheet& sheet)
{
    TableChecker c(dir, sheet);
    // The return type is spelled out so that the id is returned by reference; a plain lambda would
    // copy the string for each row.
    const auto id = [](const auto& row) -> const std::string& { return row.id; };
    c.Rows("UnitData", sheet.UnitData, id, [&](const UnitData& unit) { CheckUnit(c, unit); });
    c.Rows("WeaponData", sheet.WeaponData, id, [&](const WeaponData& weapon) { CheckWeapon(c, weapon); });
    c.Rows("CardData", sheet.CardData, id, [&](const CardData& card) { CheckCard(c, card); });
    c.Rows("CardSkillData", sheet.CardSkillData, id, [&](const CardSkillData& s) { CheckCardSkill(c, s); });
    // Categories are keyed by `category` and have nothing to check beyond null rows and matching
    // keys, hence the empty check.
    c.Rows(
        "CmdrCategoryData", sheet.CmdrCategoryData,
        [](const CmdrCategoryData& row) -> const std::string& { return row.category; }, [](const auto&) {});
    c.Rows("CmdrSkillData", sheet.CmdrSkillData, id, [&](const CmdrSkillData& s) { CheckCmdrSkill(c, s); });
    c.Rows("EffectData", sheet.EffectData, id, [&](const EffectData& effect) { CheckEffect(c, effect); });
    c.Rows(
        "BattlePlayStyle", sheet.BattlePlayStyle,
        [](const BattlePlayStyle& row) -> const std::string& { return row.type; },
        [&](const BattlePlayStyle& style) { CheckPlayStyle(c, style); });
    c.Rows("CostData", sheet.CostData, id, [&](const CostData& cost) { CheckCost(c, cost); });
    c.Rows("UnitGroupData", sheet.UnitGroupData, id,
           [&](const UnitGroupData& group) { c.IdList("unitId", group.unitId, sheet.UnitData, "UnitData"); });

    // Must follow the Rows calls above, which have refused null rows in these four tables.
    c.Indices("UnitData", sheet.UnitData);
    c.Indices("CardData", sheet.CardData);
    c.Indices("CmdrCategoryData", sheet.CmdrCategoryData);
    c.Indices("CmdrSkillData", sheet.CmdrSkillData);

    // Resets the location to the root of the file; without it the message would name the last row
    // visited by Indices.
    c.Row("BattlePlayStyle", "$");
    if (!sheet.BattlePlayStyle.contains("normal"))
        c.Fail({}, "the default style \"normal\" is missing");
    c.Row("TeamPlayData", "$");
    // This record may be absent, unlike BattleCommonData below, and its playStyle may be empty.
    if (sheet.TeamPlayData)
        c.Id("playStyle", sheet.TeamPlayData->playStyle, sheet.BattlePlayStyle, "BattlePlayStyle");
    c.Row("BattleCommonData", "$");
    if (!sheet.BattleCommonData)
        c.Fail({}, "the record is missing");
    c.Row("MapDesignData", "$");
    if (sheet.MapDesignData.empty())
        c.Fail({}, "the layout has no item");
    for (std::size_t i = 0; i < sheet.MapDesignData.size(); ++i) {
        // The layout is a list, not a keyed table, so its rows are named by position: the first is
        // "$[0]".
        c.Row("MapDesignData", fmt::format("$[{}]", i));
        if (!sheet.MapDesignData[i])
            c.Fail({}, "null where an item is required");
    }
}

// Returns a complete, checked sheet or throws; a sheet that fails part-way is released with its
// shared_ptr and does not reach the caller.
std::shared_ptr<BattleDatasheet> LoadFolder(const std::filesystem::path& dir)
{
    std::error_code ec;
    // exists is asked only to choose the message: a path that is there but is no folder is a
    // different mistake from a path that is not there.
    if (!fs::is_directory(dir, ec))
        throw DataFileError(dir, fs::exists(dir, ec) ? "is a file, not a data folder" : "no such folder");
    auto sheet = std::make_shared<BattleDatasheet>();
    // The files to read follow from the members of the datasheet, so a new table member makes its
    // file required with no change here.
    OstrelLib::LRecord<BattleDatasheet>::ForEachMember([&](auto member) {
        using Member = decltype(member);
        if constexpr (IsTable<Member>) {
            const fs::path file = dir / (std::string(member.name) + ".json");
            // Read outside the try block, because ReadTextFile already throws a DataFileError;
            // wrapping it again would repeat the path in the message.
            const std::string text = ReadTextFile(file);
            try {
                member.Get(*sheet) = OstrelLib::LJson::FromJson<typename Member::Type>(
                    text, true, OstrelLib::LJsonRead::Strict);
            } catch (const std::exception& e) {
                // The reader's errors do not carry the file they came from, so it is added here
                // while it is still known.
                throw DataFileError(file, e.what());
            }
        }
    });
    // The order of these steps matters. The derived fields come first because the checks read
    // them, BuildIndices runs on a sheet whose indices have been found unique and not negative,
    // and the hash is taken last.
    sheet->ProcessDerivedFields();
    CheckTables(dir, *sheet);
    sheet->BuildIndices();
    TorkaGameDataProcess::ProcessBattleDataHash(*sheet);
    return sheet;
}

}  // namespace BattleDataLoader
}  // namespace Torka
