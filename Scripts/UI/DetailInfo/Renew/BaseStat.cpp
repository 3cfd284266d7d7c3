/*
 * Reads one stat row of the unit-info document and turns it into the text shown. Init stores the
 * levels, ReadCommon derives the value index from them, and Parse then works out the number and
 * its gain at the next level, so these steps must keep their order. Display splits the template
 * into pieces, evaluates each and joins them; CommonStat also runs numbers through the commander
 * skill effects, while PopupStat can build a nested panel from its own element. Parse reports a
 * bad document by throwing UnitInfoError, whereas display pieces and the nested panel warn and go
 * on.
 */
#include "Scripts/UI/DetailInfo/Renew/BaseStat.h"

#include "Externals/OstrelLib/LFixFloat.h"
#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LStringFormatter.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/DetailInfo/Renew/UnitPanel.h"
#include "Scripts/UI/Nimbra/NimbraExpr.h"

#include <algorithm>
#include <exception>

namespace Torka {

namespace {

using Nimbra::NimbraExpr;

std::string DecimalSeparated(std::string text)
{
    TorkaString* strings = String();
    return strings != nullptr ? strings->ApplyDecimalSeparator(std::move(text)) : text;
}

// "{0:0.##}": at most two decimals, trailing zeros dropped.
std::string TwoDecimals(float value)
{
    // The invariant culture guarantees the '.' searched for below. 1.50 becomes "1.5" and 2.00
    // becomes "2"; a tiny negative such as -0.001 trims to "-0" and is shown as "0".
    std::string text = OstrelLib::LNumberText::Fixed(value, 2, OstrelLib::LCulture::Invariant());
    if (const std::size_t dot = text.find('.'); dot != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

// Text that is none of the three names gives none, which the effect check in AffectStat treats as
// no match.
Torka::WeaponType WeaponTypeOf(std::string_view text)
{
    if (text == "weapon")
        return Torka::WeaponType::main;
    if (text == "secondWeapon")
        return Torka::WeaponType::sub;
    if (text == "squadWeapon")
        return Torka::WeaponType::squad;
    return Torka::WeaponType::none;
}

// A piece of a template evaluated at the row's index; none when it gives nothing. An evaluation failure is
// warned and skips the piece (the row is already shown; a document error here must not end the screen).
std::optional<std::string> EvaluatePiece(const BaseStat& row, const std::string& piece)
{
    try {
        // No levels are passed here, unlike in Parse, so a piece gets the row's index alone.
        const Nimbra::NimbraValue value = PanelUtil::Evaluate(piece, row.ValueIndex(), std::nullopt);
        if (value.IsNone())
            return std::nullopt;
        std::string text = NimbraExpr::ToString(value);
        if (text.empty())
            return std::nullopt;
        return text;
    } catch (const std::exception& e) {
        UnitInfoDocument::WarnError(
            UnitInfoError(row.Element(), "display", "\"" + piece + "\" cannot be evaluated: " + e.what()));
        return std::nullopt;
    }
}

}  // namespace

BaseStat::BaseStat(pugi::xml_node element, EStatType type) : mElement(element), mType(type)
{
    // The texts are copied into the map once and read from there later; emplace keeps the first of
    // two attributes with the same name.
    for (const pugi::xml_attribute attribute : element.attributes())
        mAttributes.emplace(attribute.name(), attribute.value());
}

BaseStat::~BaseStat() = default;

std::string BaseStat::Name() const
{
    return PanelUtil::GetString(mAttributes, "statName", 0);
}

bool BaseStat::IsChangedStat() const
{
    return mChangeStatColor;
}

// Needs mCardLevel and mFactionLevel set beforehand. Levels count from 1 and value lists from 0,
// so card level 9 reads index 8; without a level type nothing is subtracted.
void BaseStat::ReadCommon()
{
    mLevelUpStat = PanelUtil::ConvertToBool(mAttributes, "levelUpStat", mElement);
    mChangeStatColor = PanelUtil::ConvertToBool(mAttributes, "changeStatColor", mElement);
    mLevelType = PanelUtil::ConvertToEnum<ELevelType>(mAttributes, "levelType", mElement);
    mValueIndex = PanelUtil::ConvertToLevel(mLevelType, mCardLevel, mFactionLevel) -
                  (mLevelType != ELevelType::None ? 1 : 0);
}

// Sets mValue and mLevelUpIncreaseValue from one attribute, after ReadCommon has set the index and
// the level-up flag. A missing attribute leaves both at 0; an expression that fails or gives no
// number throws UnitInfoError with the attribute and its text.
void BaseStat::Parse(std::string_view attribute)
{
    mValue = 0;
    mLevelUpIncreaseValue = 0;
    const std::string* text = PanelUtil::Find(mAttributes, attribute);
    if (text == nullptr)
        return;
    // A text ending in "#CardLevel" or "#FactionLevel" stands for the level itself and skips
    // evaluation: at card level 9 the value is 9, with a gain of 1 when the row is a level-up
    // stat. Any other text after '#' goes on to the evaluator.
    if (const std::size_t hash = text->find('#'); hash != std::string::npos) {
        const std::string_view level = std::string_view(*text).substr(hash + 1);
        if (level == "CardLevel" || level == "FactionLevel") {
            mValue = static_cast<float>(level == "CardLevel" ? mCardLevel : mFactionLevel);
            mLevelUpIncreaseValue = mLevelUpStat ? 1 : 0;
            return;
        }
    }
    const std::string name(attribute);
    auto number = [&](const Nimbra::NimbraValue& value) {
        const std::optional<float> result = NimbraExpr::ToNumberOrNull(value);
        if (!result)
            throw UnitInfoError(mElement, name,
                                "\"" + *text + "\" gives \"" + NimbraExpr::ToDisplayString(value) +
                                    "\", not a number");
        return *result;
    };
    try {
        mValue =
            number(PanelUtil::Evaluate(*text, mValueIndex, PanelUtil::Levels{mCardLevel, mFactionLevel}));
        if (!mLevelUpStat)
            return;
        // The same expression one card level higher, at the next index; the faction level stays.
        // 100 now and 110 next gives a gain of 10, while a drop gives 0 and so does a rise of 0.3,
        // which rounds away.
        const Nimbra::NimbraValue next =
            PanelUtil::Evaluate(*text, mValueIndex + 1, PanelUtil::Levels{mCardLevel + 1, mFactionLevel});
        // An empty result means there is no next value. It is tested before number() so that the
        // gain stays 0 and the row is kept.
        if (!NimbraExpr::ToString(next).empty())
            mLevelUpIncreaseValue = std::max(0, OstrelLib::LMath::Round(number(next) - mValue));
    } catch (const UnitInfoError&) {
        // Passed on as it is, so the message built in number() is not wrapped in a second one by
        // the handler below.
        throw;
    } catch (const std::exception& e) {
        throw UnitInfoError(mElement, name, "\"" + *text + "\" cannot be evaluated: " + e.what());
    }
}

// Cuts the template at each '+' and drops the sign: "{value}+{value2}" gives two pieces, and a
// text without '+' gives one. Adjacent signs give an empty piece. Without a display attribute the
// plain value is the template.
std::vector<std::string> BaseStat::DisplayPieces() const
{
    const std::string* display = PanelUtil::Find(mAttributes, "display");
    const std::string text = display != nullptr ? *display : PanelUtil::NumberText(mValue);
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t plus = text.find('+', start);
        pieces.push_back(text.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
        if (plus == std::string::npos)
            return pieces;
        start = plus + 1;
    }
}

// ---- CommonStat

CommonStat::CommonStat(pugi::xml_node element, EffectIdList affectSkillEffectId)
    : BaseStat(element, EStatType::CommonStat), mAffectSkillEffectId(std::move(affectSkillEffectId))
{
}

// The levels go in before ReadCommon, which needs them, and Parse comes last because it evaluates
// at the index settled here.
void CommonStat::Init(int cardLevel, int factionLevel, std::string unitId, std::string_view weaponType,
                      float amplifyValue)
{
    mCardLevel = cardLevel;
    mFactionLevel = factionLevel;
    mUnitId = std::move(unitId);
    mWeaponType = WeaponTypeOf(weaponType);
    mAmplifyValue = amplifyValue;
    ReadCommon();
    mCantAttack = PanelUtil::ConvertToBool(mAttributes, "cantAttack", mElement);
    mEffectType = PanelUtil::ConvertToEnum<EffectType>(mAttributes, "effectType", mElement);
    const std::string* valueIndex = PanelUtil::Find(mAttributes, "valueIndex");
    // A splash range row may name its own index, counted from 1, in place of the level's: "3"
    // reads index 2.
    if (GetStatType() == "splashRange" && valueIndex != nullptr) {
        int index = 0;
        try {
            std::size_t used = 0;
            index = std::stoi(*valueIndex, &used);
            // stoi would accept "3a" as 3; requiring the whole text to be used sends it to 0, as
            // the handler does for text that is no number or is out of range. The 0 then becomes
            // -1 and is clamped to index 0.
            if (used != valueIndex->size())
                index = 0;
        } catch (const std::exception&) {
            index = 0;
        }
        mValueIndex = std::max(0, index - 1);
    }
    Parse("value");
}

bool CommonStat::IsChangedStat() const
{
    // mChanged is set by AffectStat while Display runs, so the effect part of the answer is known
    // after Display and not before.
    return mChanged || mChangeStatColor;
}

std::string CommonStat::GetStatType() const
{
    const std::string* type = PanelUtil::Find(mAttributes, "statType");
    return type != nullptr ? *type : std::string();
}

std::string CommonStat::Display() const
{
    const std::vector<std::string> pieces = DisplayPieces();
    // For a range from a minimum to a maximum: the first two pieces are joined as written, without
    // evaluation, and the effects change the last value alone. "2+~+{value}" with value 5 and no
    // effect gives "2~5".
    if (mEffectType == EffectType::atkRange && pieces.size() == 3 && pieces[2] == "{value}")
        return pieces[0] + pieces[1] + AffectStat(mValue);
    std::string result;
    for (const std::string& piece : pieces) {
        std::optional<std::string> text;
        if (piece == "{value}")
            text = PanelUtil::NumberText(mValue);
        else if (piece == "{value2}")
            text = std::to_string(OstrelLib::LMath::Round(mValue * (mAmplifyValue + 1)));
        else
            text = EvaluatePiece(*this, piece);
        if (!text)
            continue;
        // A piece that reads as a number goes through the effects, whichever way it was produced;
        // words and units pass unchanged.
        if (mEffectType != EffectType::none)
            if (const std::optional<float> number = NimbraExpr::ToNumberOrNull(*text))
                text = AffectStat(*number);
        // A conversion that changes the piece stands for the whole row: the pieces gathered so far
        // are dropped and the rest are not evaluated.
        const std::string converted = PanelUtil::IntegrationConvert(mAttributes, *text);
        if (converted != *text)
            return converted;
        // The decimal separator goes in last, since the number reading and the conversion above
        // work on the plain text.
        result += DecimalSeparated(std::move(*text));
    }
    return result;
}

// Applies the skill effects in list order, each to the result of the one before, and gives the
// text of the final number. Without an effect list or a datasheet, or when nothing has applied,
// the origin is shown as it is. It sets mChanged as a side effect, which IsChangedStat reads.
std::string CommonStat::AffectStat(float origin) const
{
    const auto& gameData = GetGameData();
    if (mAffectSkillEffectId == nullptr || gameData == nullptr || gameData->BattleDatasheet == nullptr)
        return PanelUtil::NumberText(origin);
    const BattleDatasheet& sheet = *gameData->BattleDatasheet;
    std::optional<float> running;
    // The effect's weapon-type element (value2 at the row's index) must name this row's weapon.
    auto weaponMatches = [&](const EffectData& effect) {
        // An empty list limits the effect to no weapon. A list too short for the index, a blank
        // element or an unknown name is a mismatch, and so none does not match a row whose own
        // weapon is none.
        if (effect.value2.empty())
            return true;
        const std::size_t index = static_cast<std::size_t>(std::max(0, mValueIndex));
        if (index >= effect.value2.size() || !effect.value2[index])
            return false;
        const Torka::WeaponType named = WeaponTypeOf(*effect.value2[index]);
        return named != Torka::WeaponType::none && named == mWeaponType;
    };
    auto apply = [&](const EffectData& effect, float value) {
        float amount = 0;
        // The index is clamped to the list, so index 8 on three values takes the last one; an
        // empty list gives an amount of 0.
        if (!effect.value.empty())
            amount = effect.value[static_cast<std::size_t>(
                std::clamp(mValueIndex, 0, static_cast<int>(effect.value.size()) - 1))];
        const OstrelLib::fixfloat result = EffectGatherContext::CalcValue(
            OstrelLib::fixfloat::FromFloat(value), effect.method, OstrelLib::fixfloat::FromFloat(amount));
        // Marks the row as changed even if the calculation gives back the same number.
        mChanged = true;
        return static_cast<float>(result);
    };
    for (const std::string& id : *mAffectSkillEffectId) {
        const auto found = sheet.EffectData.find(id);
        if (found == sheet.EffectData.end() || found->second == nullptr)
            continue;
        const EffectData& effect = *found->second;
        // Timed effects are left out, and of the conditional ones those tied to a deploy area go
        // on; the cases below decide whether they fit this row.
        if (effect.duration > 0 || (effect.condition != EffectConditionType::none &&
                                    effect.condition != EffectConditionType::deployArea))
            continue;
        if (effect.type != mEffectType)
            continue;
        const float value = running.value_or(origin);
        switch (effect.type) {
        case EffectType::maxHp:
            // Health is rounded up after each effect and not once at the end, so the next effect
            // starts from a whole number: 1000.2 goes on as 1001.
            running = static_cast<float>(OstrelLib::LMath::Ceiling(apply(effect, value)));
            break;
        case EffectType::atkSpeed:
        case EffectType::atkRange:
            if (weaponMatches(effect))
                running = apply(effect, value);
            break;
        case EffectType::moveSpeed:
            running = apply(effect, value);
            break;
        case EffectType::deployTime:
        case EffectType::appearTime: {
            // The unit is looked up for its deploy area. An effect naming another area is skipped,
            // one naming none applies to any area, and a unit missing from the sheet takes no
            // effect of this kind.
            const auto unit = sheet.UnitData.find(mUnitId);
            if (unit == sheet.UnitData.end() || unit->second == nullptr)
                break;
            if (!effect.conditionValue.empty() &&
                effect.conditionValue != OstrelLib::LEnum<DeployArea>::ToString(unit->second->deployArea))
                break;
            running = apply(effect, value);
            break;
        }
        case EffectType::atk:
        case EffectType::healUp: {
            if (!weaponMatches(effect))
                break;
            // Of the effects that passed the filter above, this drops those that both list weapons
            // and depend on a deploy area.
            if (!effect.value2.empty() && effect.condition != EffectConditionType::none)
                break;
            // For attack and healing rows the stat type can name a unit type; any other name
            // counts as infantry.
            const UnitType statUnit =
                OstrelLib::LEnum<UnitType>::FromName(GetStatType()).value_or(UnitType::infantry);
            // The target is a set of bits, one for each unit type: type value 2 is tested with bit
            // value 4. A target of 0 sets no limit.
            const auto bits = static_cast<int32_t>(effect.target);
            if (bits != 0 && (bits & (1 << static_cast<int32_t>(statUnit))) == 0)
                break;
            running = static_cast<float>(OstrelLib::LMath::Ceiling(apply(effect, value)));
            break;
        }
        default:
            break;
        }
    }
    if (!mChanged)
        return PanelUtil::NumberText(origin);
    // mChanged may still be set from an earlier piece, so this call can arrive with no running
    // value and then uses the origin. The result is kept from going below 0.
    return TwoDecimals(std::max(running.value_or(origin), 0.0f));
}

// ---- PopupStat

PopupStat::PopupStat(pugi::xml_node element) : BaseStat(element, EStatType::PopupStat) {}

PopupStat::~PopupStat() = default;

// Follows the same order as CommonStat's Init: levels, then the index, then the value.
void PopupStat::Init(int cardLevel, int factionLevel)
{
    mCardLevel = cardLevel;
    mFactionLevel = factionLevel;
    ReadCommon();
    mPopupStatType = PanelUtil::ConvertToEnum<EPopupStatType>(mAttributes, "popupType", mElement);
    Parse("value");
}

std::string PopupStat::Display() const
{
    std::string result;
    for (const std::string& piece : DisplayPieces()) {
        // Only "{value}" is filled in directly, and no skill effects are applied; other pieces,
        // "{value2}" included, go to the evaluator.
        std::optional<std::string> text = piece == "{value}"
                                              ? std::optional<std::string>(PanelUtil::NumberText(mValue))
                                              : EvaluatePiece(*this, piece);
        if (!text)
            continue;
        const std::string converted = PanelUtil::IntegrationConvert(mAttributes, *text);
        if (converted != *text)
            return converted;
        result += DecimalSeparated(std::move(*text));
    }
    return result;
}

std::string PopupStat::Desc() const
{
    // Looked up at the row's value index, so the description can differ by level.
    return PanelUtil::GetString(mAttributes, "desc", mValueIndex);
}

std::string PopupStat::UnitId() const
{
    const std::string* id = PanelUtil::Find(mAttributes, "unitId");
    return id != nullptr ? *id : std::string();
}

std::string PopupStat::ShowWhenEffectIdOnly() const
{
    const std::string* id = PanelUtil::Find(mAttributes, "showWhenEffectIdOnly");
    return id != nullptr ? *id : std::string();
}

// Builds the nested panel on the first call and returns the same one afterwards; this row owns it.
// Init must have stored the levels before that call, and the effect list of later calls is
// ignored.
Torka::UnitPanel* PopupStat::UnitPanel(EffectIdList affectSkillEffectId)
{
    if (!mUnitPanelBuilt) {
        // Set before the attempt, so a document error is warned about once and later calls return
        // null without trying again.
        mUnitPanelBuilt = true;
        try {
            auto panel = std::make_unique<Torka::UnitPanel>();
            panel->Init(mElement, UnitId(), mCardLevel, mFactionLevel, std::move(affectSkillEffectId));
            // Stored after its Init succeeded, so a half-built panel is not handed out.
            mUnitPanel = std::move(panel);
        } catch (const UnitInfoError& error) {
            UnitInfoDocument::WarnError(error);
        }
    }
    return mUnitPanel.get();
}

}  // namespace Torka
