/*
 * Checks how log items behave as JSON records: which members reach the text, how an item reports
 * its run-time type, and how attributes attached to members are found again. HitLogItem adds one
 * member to the library's base item, while Marked and MarkedChild carry the attribute marks.
 * MembersWith turns the attribute query into a list of names that a test can compare.
 */
#include "Externals/OstrelLib/LJsonLog.h"

#include "Externals/OstrelLib/LJson.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using OstrelLib::JsonPropertyExt;
using OstrelLib::LEnum;
using OstrelLib::LJson;
using OstrelLib::LJsonLog;
using OstrelLib::LJsonLogItem;
using OstrelLib::LRecord;

struct HitLogItem : LJsonLogItem
{
    int32_t Damage = 0;
    OSTREL_RECORD_DERIVED(HitLogItem, LJsonLogItem, (Damage))
};

struct Obsolete
{
};
struct Required
{
};

struct Marked
{
    int32_t plain = 0;
    int32_t old = 0;
    int32_t both = 0;
    OSTREL_RECORD(Marked, (plain)(old)(both))
    OSTREL_MEMBER_ATTRIBUTE(Marked, Obsolete, (old)(both))
    OSTREL_MEMBER_ATTRIBUTE(Marked, Required, (both))
};

struct MarkedChild : Marked
{
    int32_t extra = 0;
    OSTREL_RECORD_DERIVED(MarkedChild, Marked, (extra))
};

// Keeps the names in the order ForEachMember visits them, so the expected lists depend on the
// record's member order as well as on its marks.
template <class Attribute, class R> std::vector<std::string_view> MembersWith()
{
    std::vector<std::string_view> names;
    LRecord<R>::ForEachMember([&](auto member) {
        if (JsonPropertyExt::HaveAttribute<Attribute>(member))
            names.push_back(member.name);
    });
    return names;
}

TEST(LJsonLog, LogTypesAndAMessageThatRecordsNothing)
{
    EXPECT_EQ(static_cast<int32_t>(LJsonLog::LogType::Normal), 0);
    EXPECT_EQ(static_cast<int32_t>(LJsonLog::LogType::Warning), 1);
    EXPECT_EQ(static_cast<int32_t>(LJsonLog::LogType::Error), 2);
    EXPECT_EQ(LEnum<LJsonLog::LogType>::ToString(LJsonLog::LogType::Warning), "Warning");
    const LJsonLog log;
    log.Msg("hit", HitLogItem{});
    log.Msg("empty", LJsonLog::LogItem{});
    EXPECT_EQ(LJson::ToJson(LJsonLog::LogItem{}), "{}");
}

TEST(LJsonLogItem, LogTypeNamesTheRunTimeTypeAndIsNotWritten)
{
    HitLogItem hit;
    // Going through a base reference shows that the name follows the object's run-time type and
    // not the type of the reference.
    const LJsonLogItem& asBase = hit;
    EXPECT_EQ(asBase.LogType(), "HitLogItem");
    EXPECT_EQ(LJsonLogItem{}.LogType(), "LJsonLogItem");

    EXPECT_EQ(LJson::ToJson(hit), "{}");  // members at their defaults are left out
    hit.UtcTick = 638000000000000000;
    hit.Damage = 12;
    EXPECT_EQ(LJson::ToJson(hit), R"({"UtcTick":638000000000000000,"Damage":12})");
    // LogType is no listed member, so the "x" in the text is passed over and the name still comes
    // from the type.
    const auto back = LJson::FromJson<HitLogItem>(R"({"UtcTick":5,"Damage":3,"LogType":"x"})");
    EXPECT_EQ(back.UtcTick, 5);
    EXPECT_EQ(back.Damage, 3);
    EXPECT_EQ(back.LogType(), "HitLogItem");
}

TEST(JsonPropertyExt, HaveAttributeTellsTheMarkedMembers)
{
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's own arguments.
    EXPECT_EQ((MembersWith<Obsolete, Marked>()), (std::vector<std::string_view>{"old", "both"}));
    EXPECT_EQ((MembersWith<Required, Marked>()), (std::vector<std::string_view>{"both"}));
    EXPECT_TRUE((MembersWith<Obsolete, HitLogItem>().empty()));  // no marks of that attribute
    // Marks made on a base record hold for the derived one: extra is unmarked, so the answer
    // equals that for Marked.
    EXPECT_EQ((MembersWith<Obsolete, MarkedChild>()), (std::vector<std::string_view>{"old", "both"}));
}

}  // namespace
