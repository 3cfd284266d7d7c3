/*
 * Answers questions about mail age, friend limits, the featured-replay day and platform ids. Mail
 * and replay times are counted in whole days from the game clock, while the friend limits are read
 * from the shared game data at each call.
 */
#include "Scripts/Share/Social.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LUtilHash.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/CountMath.h"
#include "Scripts/Share/SharedConst.h"
#include "Scripts/Share/TorkaGameData.h"

namespace Torka {

namespace {

// The pointer is borrowed from the game data, so use it at once and do not keep it. It is null
// when there is no data or no FriendData.
const FriendData* Friends()
{
    const auto& data = GetGameData();
    return data ? data->FriendData.get() : nullptr;
}

}  // namespace

// ---- Mail

int32_t MailItem::ElapsedDays() const
{
    // Part days are dropped: mail sent 47 hours ago is 1 day old.
    return ClampToInt32((int64_t{OstrelLib::LDateTime::Now()} - SendTime) /
                        OstrelLib::LDateTime::SecondsInDay);
}

bool MailItem::IsExpired() const
{
    return ElapsedDays() >= SharedConst::MailKeepDays && !PreventExpire;
}

// ---- Friends

bool FriendsManager::IsPendingFriendFull() const
{
    const FriendData* limits = Friends();
    // Without limits the maximum is 0, so even an empty list counts as full.
    return static_cast<int64_t>(PendingFriends.size()) >= (limits ? limits->friendRequestMax : 0);
}

bool FriendsManager::IsMyFriendFull() const
{
    const FriendData* limits = Friends();
    return static_cast<int64_t>(MyFriends.size()) >= (limits ? limits->friendMax : 0);
}

// ---- Featured replays

int32_t FeaturedReplayTime::GetDateNumProcessing()
{
    return OstrelLib::LDateTime::NowInDays();
}

int32_t FeaturedReplayTime::GetFeaturedReplayCycleEndSec()
{
    // The end of day d is the start of day d + 1: for day 100 it is 101 * 86400 = 8726400.
    return ClampToInt32((int64_t{GetDateNumProcessing()} + 1) * OstrelLib::LDateTime::SecondsInDay);
}

std::string FeaturedReplayUtil::GetViewsFieldHash(std::span<const uint8_t> replayData)
{
    return std::to_string(OstrelLib::LUtil::CrunchHash(OstrelLib::LUtil::MD5Hash(replayData)));
}

// ---- Platform ids

namespace PlatformId {

bool IsValid(std::string_view platformId)
{
    return GetPlatformType(platformId) != Type::Invalid;
}

std::string Google(std::string_view rawId)
{
    return "GG_" + std::string(rawId);
}

std::string AppleLegacy(std::string_view rawId)
{
    // The prefix differs from the one in AppleNew, so the same raw id gives two different platform
    // ids.
    return "AP_" + std::string(rawId);
}

std::string AppleNew(std::string_view rawId)
{
    return "NA_" + std::string(rawId);
}

}  // namespace PlatformId

}  // namespace Torka
