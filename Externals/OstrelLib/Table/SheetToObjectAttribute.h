// The mark that data-sheet classes and members carry for the sheet-to-object conversion tool. The
// client only shares the type with that tool; what its members direct is the tool's business.
#pragma once

#include <optional>
#include <string>
#include <typeindex>
#include <utility>

namespace OstrelLib {

struct SheetToObjectAttribute
{
    std::string TableName;
    std::string DictionaryKeyName;
    bool Ignore = false;
    bool MapInto = false;
    std::optional<std::type_index> ParserType;  // the custom parser's type, none when there is none
    bool Unfold = false;

    SheetToObjectAttribute() = default;
    SheetToObjectAttribute(std::string tableName, std::string dictionaryKeyName, bool ignore, bool mapInto,
                           std::optional<std::type_index> parserType, bool unfold)
        : TableName(std::move(tableName)), DictionaryKeyName(std::move(dictionaryKeyName)), Ignore(ignore),
          MapInto(mapInto), ParserType(parserType), Unfold(unfold)
    {
    }

    // The mark with every member empty or false.
    static const SheetToObjectAttribute& Default()
    {
        static const SheetToObjectAttribute instance;
        return instance;
    }
};

}  // namespace OstrelLib
