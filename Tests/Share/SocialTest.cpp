// Mail age and rewards, mail ids, friend records and limits, the featured-replay day cycle and view key,
// and platform ids.
#include "Scripts/Share/Social.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Share/LobbyRulesFixture.h"

#include <gtest/gtest.h>

namespace Torka::Test {
namespace {

using OstrelLib::DateTime;

// Gives these tests the fixture's clock and game data. Tests needing neither use plain TEST under
// other suite names, since GoogleTest does not let one suite mix TEST and TEST_F.
class SocialTest : public LobbyRulesTest
{
};

TEST_F(SocialTest, MailExpiresAfterThirtyWholeDaysUnlessKept)
{
    // Age is counted in whole days: one second short of 30 days is 29 and still valid, 30 * 86400
    // seconds is 30 and expired unless kept. A mail sent five seconds ahead of the clock counts as
    // 0 days.
    const struct
    {
        int32_t age;
        bool preventExpire;
        int32_t days;
        bool expired;
    } cases[] = {{30 * 86400 - 1, false, 29, false}, {30 * 86400, false, 30, true},
                 {30 * 86400, true, 30, false},      {0, false, 0, false},
                 {86399, false, 0, false},           {-5, false, 0, false}};
    for (const auto& c : cases) {
        MailItem mail;
        mail.SendTime = Now() - c.age;
        mail.PreventExpire = c.preventExpire;
        EXPECT_EQ(mail.ElapsedDays(), c.days) << c.age;
        EXPECT_EQ(mail.IsExpired(), c.expired) << c.age;
    }
}

TEST(MailTest, RewardIsPositiveGoldOrGemsOrACrate)
{
    // A crate key alone is enough, while a negative amount of gold or gems does not count.
    const struct
    {
        int32_t gold, gem;
        const char* box;
        bool reward;
    } cases[] = {{0, 0, "box_rare", true}, {-100, 0, "", false}, {0, 0, "", false},
                 {1, 0, "", true},         {0, 1, "", true},     {0, -1, "", false}};
    for (const auto& c : cases) {
        MailItem mail;
        mail.Gold = c.gold;
        mail.Gem = c.gem;
        mail.BoxKey = c.box;
        EXPECT_EQ(mail.HaveReward(), c.reward) << c.gold << " " << c.gem << " " << c.box;
    }
    MailBox box;
    EXPECT_EQ(box.AssignNewId(), 1);
    EXPECT_EQ(box.AssignNewId(), 2);
    EXPECT_EQ(box.LastMailId, 2);
}

TEST_F(SocialTest, FriendRecordsAndTheLimitsOfFriendData)
{
    const Friend empty;
    EXPECT_FALSE(empty.HasValue());
    const Friend ann("ACC0000001", 500, Faction::GO, 1800, "Ann");
    EXPECT_TRUE(ann.HasValue());
    EXPECT_EQ(ann.Faction, Faction::GO);
    EXPECT_FALSE(ann.IsBattle);

    // Lowers the limits so that two friends and one request already reach them; a list is full at
    // the maximum, not only beyond it.
    data->FriendData->friendMax = 2;
    data->FriendData->friendRequestMax = 1;
    FriendsManager friends;
    EXPECT_FALSE(friends.IsMyFriendFull());
    EXPECT_FALSE(friends.IsPendingFriendFull());
    friends.MyFriends = {"a", "b"};
    friends.PendingFriends["c"] = Friend("c", 0, Faction::US, 0, "C");
    EXPECT_TRUE(friends.IsMyFriendFull());
    EXPECT_TRUE(friends.IsPendingFriendFull());
}

TEST_F(SocialTest, FeaturedReplayCycleEndsAtTheNextUtcMidnight)
{
    SetNow(DateTime(2024, 3, 1, 23, 59, 59));
    EXPECT_EQ(FeaturedReplayTime::GetFeaturedReplayCycleEndSec() - Now(), 1);
    // 24 years, six of them leap years, make 8766 days, and January and February add 31 + 29,
    // giving 8826. The processed day is the one before.
    EXPECT_EQ(FeaturedReplayTime::GetDateNumProcessing(), 8826);  // days since 2000-01-01
    EXPECT_EQ(FeaturedReplayTime::GetDateNumProcessed(), 8825);
    Advance(1);
    // At midnight itself a new cycle of a full day begins; the remaining time does not read as 0.
    EXPECT_EQ(FeaturedReplayTime::GetFeaturedReplayCycleEndSec() - Now(), 86400);
}

TEST(FeaturedReplayUtilTest, ViewsKeyIsTheSignedCrunchedDigest)
{
    // MD5 of no bytes d41d8cd98f00b204e9800998ecf8427e, of "a" 0cc175b9c0f1b6a831c399e269772661; byte k of
    // the key is digest[k] ^ digest[k + 8].
    const std::vector<uint8_t> none;
    const std::vector<uint8_t> a = {'a'};
    // Byte 0 of the key is its lowest: d4 ^ e9 = 3d there and 04 ^ 7e = 7a at the top give a
    // positive number. For "a" the top byte is a8 ^ 61 = c9, whose high bit makes the signed value
    // negative.
    EXPECT_EQ(FeaturedReplayUtil::GetViewsFieldHash(none), "8858853572222491965");
    EXPECT_EQ(FeaturedReplayUtil::GetViewsFieldHash(a), "-3922487213489913283");
    EXPECT_EQ(FeaturedReplayUtil::GetViewsFieldHash(a), FeaturedReplayUtil::GetViewsFieldHash(a));
}

TEST(PlatformIdTest, TypeByTheCaseSensitivePrefix)
{
    // The underscore is part of the prefix, so "GG_" is valid with nothing behind it while "GG" is
    // not; ids shorter than the prefix come out as Invalid.
    const struct
    {
        const char* id;
        PlatformId::Type type;
    } cases[] = {{"GG_12345", PlatformId::Type::Google},  {"gg_12345", PlatformId::Type::Invalid},
                 {"AP_x", PlatformId::Type::AppleLegacy}, {"NA_x", PlatformId::Type::AppleNew},
                 {"GG_", PlatformId::Type::Google},       {"GG", PlatformId::Type::Invalid},
                 {"G", PlatformId::Type::Invalid},        {"", PlatformId::Type::Invalid},
                 {"XX_12345", PlatformId::Type::Invalid}};
    for (const auto& c : cases) {
        EXPECT_EQ(PlatformId::GetPlatformType(c.id), c.type) << c.id;
        EXPECT_EQ(PlatformId::IsValid(c.id), c.type != PlatformId::Type::Invalid) << c.id;
    }
    EXPECT_EQ(PlatformId::Google("77"), "GG_77");
    EXPECT_EQ(PlatformId::AppleLegacy("77"), "AP_77");
    EXPECT_EQ(PlatformId::AppleNew("77"), "NA_77");
    EXPECT_EQ(PlatformId::Count, 4);
}

}  // namespace
}  // namespace Torka::Test
