// Round trips of wire records through the JSON layer: every member set to a value other than its default,
// written, read back and written again; defaults left out; unknown members ignored.
#pragma once

#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/AccountModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Torka {

using OstrelLib::LJson;

template <class T> struct IsSharedPtr : std::false_type
{
};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type
{
};

// Sets every member to a value other than its default (nested records too; an account gets only its id).
template <class T> void Fill(T& value)
{
    if constexpr (std::is_same_v<T, bool>)
        value = true;
    else if constexpr (std::is_enum_v<T>)
        value = static_cast<T>(1);
    else if constexpr (std::is_integral_v<T>)
        value = 7;
    else if constexpr (std::is_floating_point_v<T>)
        value = 1.5;
    else if constexpr (std::is_same_v<T, std::string>)
        value = "s|1";
    else if constexpr (std::is_same_v<T, std::vector<std::string>>)
        value = {"a", "b"};
    else if constexpr (std::is_same_v<T, tsl::ordered_map<std::string, bool>>)
        value = {{"a", true}, {"b", false}};
    else if constexpr (std::is_same_v<T, std::shared_ptr<Account>>) {
        value = std::make_shared<Account>();
        value->Id = "acc";
    } else if constexpr (IsSharedPtr<T>::value) {
        value = std::make_shared<typename T::element_type>();
        Fill(*value);
    } else if constexpr (OstrelLib::ListedRecord<T>) {
        OstrelLib::LRecord<T>::ForEachMember([&](auto member) { Fill(member.Get(value)); });
    }
}

template <class T> void RoundTrip(const std::string& name)
{
    EXPECT_EQ(LJson::ToJson(T{}, false, true), "{}") << name << ": defaults are left out";
    T filled{};
    Fill(filled);
    const std::string text = LJson::ToJson(filled, false, true);
    EXPECT_EQ(LJson::ToJson(LJson::FromJson<T>(text, true), false, true), text) << name;
    EXPECT_EQ(LJson::ToJson(LJson::FromJson<T>(R"({"NotAMember":[1,{"x":2}]})", true), false, true), "{}")
        << name;
}

}  // namespace Torka
