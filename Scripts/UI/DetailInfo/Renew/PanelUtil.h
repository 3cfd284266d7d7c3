// The conversions of the unit-info attributes: bools, enum names, level-indexed reads, text references and
// the number-to-text tables a row's display goes through.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/UI/DetailInfo/Renew/StatEnums.h"
#include "Scripts/UI/DetailInfo/Renew/UnitInfoDocument.h"
#include "Scripts/UI/Nimbra/NimbraValue.h"

#include <tsl/ordered_map.h>

#include <optional>
#include <string>
#include <string_view>

namespace Torka {

// Attributes of one element by name, in document order.
using StatAttributes = tsl::ordered_map<std::string, std::string>;

class PanelUtil
{
public:
    // The attribute's text, or null when missing.
    static const std::string* Find(const StatAttributes& map, std::string_view name);
    // "True"/"False" in any letter case; missing is false; anything else is a UnitInfoError on element.
    static bool ConvertToBool(const StatAttributes& map, std::string_view name, pugi::xml_node element = {});
    // The exact member name; missing is the enum's 0 value; anything else is a UnitInfoError on element.
    template <OstrelLib::ListedEnum E>
    static E ConvertToEnum(const StatAttributes& map, std::string_view name, pugi::xml_node element = {})
    {
        const std::string* text = Find(map, name);
        if (text == nullptr)
            return E{};
        if (auto value = OstrelLib::LEnum<E>::FromName(*text))
            return *value;
        ThrowBadEnum(element, name, *text, OstrelLib::LEnum<E>::TypeName());
    }
    // The level that selects the element of level-indexed data: the card or faction level, else 0.
    static int ConvertToLevel(ELevelType value, int cardLevel, int factionLevel);
    // A text reference: "{id}" inside the text looks id up through the data-sheet source at index; else
    // the whole text is a text id. Missing: empty.
    static std::string GetString(const StatAttributes& map, std::string_view name, int index);
    // The text through the row's "rangeConvertToValue" or else "convertToValue" table; unchanged without.
    static std::string IntegrationConvert(const StatAttributes& map, const std::string& value);
    static std::string RangeConvertToValue(std::string_view tableName, const std::string& value);
    static std::string ConvertToValue(std::string_view tableName, const std::string& value);

    // The levels bound as the local names "CardLevel" and "FactionLevel" of an evaluation.
    struct Levels
    {
        int cardLevel = 0;
        int factionLevel = 0;
    };
    // Evaluates a document's expression read-only: the binding root's values, its data-sheet references
    // read at valueIndex (reset to 0 afterwards) and the evaluator's own functions; a published callable
    // yields none and is never run. A level-indexed read at index -1 and any parse or evaluation failure
    // raise a std::runtime_error.
    static Nimbra::NimbraValue Evaluate(std::string_view text, int valueIndex, std::optional<Levels> levels);
    // A float in its shortest text that reads back ("3", "1.75").
    static std::string NumberText(float value);

private:
    [[noreturn]] static void ThrowBadEnum(pugi::xml_node element, std::string_view name,
                                          const std::string& text, std::string_view typeName);
};

}  // namespace Torka
