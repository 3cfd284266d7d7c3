// The account model as the game server sends it. Only the deck record is here so far.
#pragma once

#include "Externals/OstrelLib/LReflect.h"

#include <optional>
#include <string>
#include <vector>

namespace Torka {

// A deck: the commander category it belongs to, its card ids (the lend-lease card last) and skill ids.
struct DeckData
{
    std::string Category;
    std::optional<std::vector<std::string>> Cards;  // none: no card list
    std::optional<std::vector<std::string>> Skills;

    OSTREL_RECORD(DeckData, (Category)(Cards)(Skills))
};

}  // namespace Torka
