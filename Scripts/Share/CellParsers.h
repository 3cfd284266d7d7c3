// The data sheets' small shared values and cell parsers: card counts per rarity, the vector cell, the
// conversion between battle-field and world coordinates, and the marker of fields the server keeps
// from clients. (The ranges are in MinMaxRange.h, the integer list in IntArrayParser.h, the team and
// type filter in TeamAndType.h.)
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Externals/OstrelLib/LVector.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/IntArrayParser.h"
#include "Scripts/Share/MinMaxRange.h"

#include <any>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Torka {

// Card counts of a box or card pool, one per rarity from common (index 0) upward.
struct CardCountPerRarity
{
    std::vector<int32_t> Count;

    // The element at rarity - 1, the index clamped into the array (none reads the first, a rarity past the
    // end the last); 0 for an empty array.
    int32_t GetCount(CardRarity rarity) const;

    // The table reader's parser: the text split at '/', pieces trimmed (empty ones kept), each read as an
    // integer (0 when empty or not a number): "2/1/0" gives 2, 1, 0.
    struct CardCountPerRarityParser
    {
        static CardCountPerRarity ParseValue(std::string_view value);
        std::any Parse(std::string_view value) const { return ParseValue(value); }
    };

    friend bool operator==(const CardCountPerRarity&, const CardCountPerRarity&) = default;
    OSTREL_RECORD(CardCountPerRarity, (Count))
};

// The table reader's parser of vector cells: up to three reals separated by ',' (pieces trimmed, empty
// ones kept); a missing or unreadable piece is 0: "1.5,2" gives (1.5, 2, 0).
struct LVector3Parser
{
    static OstrelLib::LVector3 ParseValue(std::string_view value);
    std::any Parse(std::string_view value) const { return ParseValue(value); }
};

// Battle field to world and back: world x = field x * 0.6666667 and world z = field y * 0.6666667, world
// y = 0; back, field = world * 1.5 truncated to fixed point. The field's y axis is the world's z axis.
namespace MapConvert {
inline constexpr float FieldToWorldScale = 0.6666667f;
inline constexpr float WorldToFieldScale = 1.5f;

OstrelLib::LVector3 ToWorld(OstrelLib::DVector2 pos);
OstrelLib::LVector3 ToWorld(OstrelLib::LVector2 pos);
// The world height is ignored.
OstrelLib::DVector2 ToField(OstrelLib::LVector3 pos);
}  // namespace MapConvert

// Marks the fields the server keeps from clients (they stay at their defaults on the client); see
// TorkaGameData's HideOnClient list. ExcludeOnDBAttribute is the second marker of the server's storage;
// no field carries it.
struct HideOnClientAttribute
{
};
struct ExcludeOnDBAttribute
{
};

}  // namespace Torka

// A vector travels as its three members.
template <> struct OstrelLib::LJsonTraits<OstrelLib::LVector3>
{
    static bool IsDefault(const LVector3& v) { return v.X == 0.0f && v.Y == 0.0f && v.Z == 0.0f; }
    static void Write(LJsonWriter& w, const LVector3& v);
    static void Read(const boost::json::value& value, LVector3& v, LJsonReader& reader);
};
