/*
 * Gives placeholder values their plain text form and holds the name/value pairs that fill
 * placeholders. ToString chooses the form by the type held and sends floats and doubles through
 * LNumberText. In LStringParam the first pair goes into the inline fields and later ones into the
 * dictionary, and Get searches in that order.
 */
#include "Externals/OstrelLib/LStringParam.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LStringFormatter.h"

#include <string>
#include <utility>

namespace OstrelLib {

std::string LStringValue::ToString() const
{
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t>)
                return std::to_string(v);
            else if constexpr (std::is_same_v<T, float>)
                return LNumberText::General(v, 7, LCulture::Current());
            else if constexpr (std::is_same_v<T, double>)
                return LNumberText::General(v, 15, LCulture::Current());
            else
                return v;
        },
        mValue);
}

LStringParam::LStringParam(std::string name, LStringValue value)
    : mFirstName(std::move(name)), mFirstValue(std::move(value))
{
}

LStringParam LStringParam::Create(std::string name, LStringValue value)
{
    return LStringParam(std::move(name), std::move(value));
}

LStringParam LStringParam::Create(std::string name1, LStringValue value1, std::string name2,
                                  LStringValue value2)
{
    LStringParam param(std::move(name1), std::move(value1));
    param.Add(std::move(name2), std::move(value2));
    return param;
}

LStringParam& LStringParam::Add(std::string name, LStringValue value)
{
    if (!mFirstName) {
        mFirstName = std::move(name);
        mFirstValue = std::move(value);
        return *this;
    }
    // try_emplace does not overwrite: for a repeated name `it` points at the stored pair, whose
    // key goes into the message.
    auto [it, added] = mNameValue.try_emplace(std::move(name), std::move(value));
    if (!added)
        throw DuplicateKeyError("LStringParam: an item with the same key has already been added: \"" +
                                it->first + "\"");
    return *this;
}

LStringValue LStringParam::Get(std::string_view name) const
{
    // Without a first pair the dictionary is empty too, since Add fills the inline pair first.
    if (!mFirstName)
        return {};
    if (*mFirstName == name)
        return mFirstValue;
    // NameHash is transparent, so the lookup needs no temporary string.
    auto it = mNameValue.find(name);
    return it == mNameValue.end() ? LStringValue() : it->second;
}

}  // namespace OstrelLib
