/*
 * Turns sheet cells into card counts and vectors, converts positions between field and world, and
 * reads and writes vectors as JSON. Both cell parsers split through Pieces and put 0 for a number
 * they cannot read, so a bad cell raises no error here. The JSON reader instead refuses a value
 * that is neither null nor an object.
 */
#include "Scripts/Share/CellParsers.h"

#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LNumberParse.h"

#include <boost/json.hpp>

#include <algorithm>

namespace Torka {

namespace {
// The text split at `delim`, pieces trimmed, empty pieces kept.
std::vector<std::string_view> Pieces(std::string_view text, char delim)
{
    // The pieces are views, so both parsers turn them into numbers before the text can go away.
    std::vector<std::string_view> pieces = OstrelLib::LExtenstion::Split(text, delim);
    for (std::string_view& piece : pieces)
        piece = OstrelLib::LExtenstion::TrimAsciiBlanks(piece);
    return pieces;
}
}  // namespace

int32_t CardCountPerRarity::GetCount(CardRarity rarity) const
{
    // An empty list would give std::clamp an upper bound of -1, below its lower one. With counts
    // 5, 3, 1 a rarity value of 2 reads 3, and a value of 7 reads the last, 1.
    if (Count.empty())
        return 0;
    const int32_t index =
        std::clamp(static_cast<int32_t>(rarity) - 1, 0, static_cast<int32_t>(Count.size()) - 1);
    return Count[static_cast<std::size_t>(index)];
}

CardCountPerRarity CardCountPerRarity::CardCountPerRarityParser::ParseValue(std::string_view value)
{
    CardCountPerRarity counts;
    // An unreadable piece keeps its place, so later counts still match their rarity: "2/x/1" gives
    // 2, 0, 1.
    for (const std::string_view piece : Pieces(value, '/'))
        counts.Count.push_back(OstrelLib::LNumberParse::ParseInt<int32_t>(piece).value_or(0));
    return counts;
}

OstrelLib::LVector3 LVector3Parser::ParseValue(std::string_view value)
{
    const std::vector<std::string_view> pieces = Pieces(value, ',');
    const auto at = [&](std::size_t i) {
        return i < pieces.size() ? OstrelLib::LNumberParse::ParseFloat(pieces[i]).value_or(0.0f) : 0.0f;
    };
    return {at(0), at(1), at(2)};
}

namespace MapConvert {

OstrelLib::LVector3 ToWorld(OstrelLib::DVector2 pos)
{
    return ToWorld(OstrelLib::LVector2(static_cast<float>(pos.X), static_cast<float>(pos.Y)));
}

OstrelLib::LVector3 ToWorld(OstrelLib::LVector2 pos)
{
    return {pos.X * FieldToWorldScale, 0.0f, pos.Y * FieldToWorldScale};
}

OstrelLib::DVector2 ToField(OstrelLib::LVector3 pos)
{
    // World (2, 9, 4) gives field (3, 6).
    return {OstrelLib::fixfloat::FromFloat(pos.X * WorldToFieldScale),
            OstrelLib::fixfloat::FromFloat(pos.Z * WorldToFieldScale)};
}

}  // namespace MapConvert
}  // namespace Torka

void OstrelLib::LJsonTraits<OstrelLib::LVector3>::Write(LJsonWriter& w, const LVector3& v)
{
    w.BeginObject();
    w.Key(w.MemberName("X"));
    w.Float(v.X);
    w.Key(w.MemberName("Y"));
    w.Float(v.Y);
    w.Key(w.MemberName("Z"));
    w.Float(v.Z);
    w.EndObject();
}

void OstrelLib::LJsonTraits<OstrelLib::LVector3>::Read(const boost::json::value& value, LVector3& v,
                                                       LJsonReader& reader)
{
    if (value.is_null()) {
        v = {};
        return;
    }
    if (!value.is_object())
        reader.Fail("an object", value);
    const boost::json::object& object = value.as_object();
    const auto member = [&](std::string_view name, float& out) {
        // An absent member keeps the value v already had, unlike null, which zeroes all three:
        // {"X":1} read into (5, 6, 7) gives (1, 6, 7).
        const auto found = object.find(reader.MemberName(name));
        if (found != object.end()) {
            const auto scope = reader.Enter(name);
            out = reader.Float(found->value());
        }
    };
    member("X", v.X);
    member("Y", v.Y);
    member("Z", v.Z);
}
