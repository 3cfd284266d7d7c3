// The small social records: friend-request result codes, news items, the platform user, and the daily
// cycle and view-counter key of featured replays. The mail, friend and platform-id records of the account
// are in AccountRecords.h and AccountModel.h; their rules are in Social.cpp.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LReflect.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Torka {

// clang-format off
// Result codes of friend requests, shared with the server.
#define TORKA_E_FRIENDS_LIST(X) X(InvalidFriends, 0) X(AlreadyContainsPending, 1) X(AlreadyContainsFriend, 2) \
    X(SenderFriendsFull, 3) X(ReceiverPendingFull, 4) X(ReceiverFriendsFull, 5)
OSTREL_ENUM(E_Friends, int32_t, TORKA_E_FRIENDS_LIST)
// Result codes of the battle invitations ("InviteFriendlyBattle", "InviteTeamPlayBattle"), shared with the
// server.
#define TORKA_E_FRIEND_INVITE_BATTLE_LIST(X) X(Invalid, 0) X(WrongRoom, 1) X(WrongHash, 2) \
    X(NotConnectedOnLobby, 3) X(AlreadyOnBattle, 4)
OSTREL_ENUM(E_FriendInviteBattle, int32_t, TORKA_E_FRIEND_INVITE_BATTLE_LIST)
// clang-format on

struct NewsItem
{
    int32_t Id = 0;
    std::string Date;
    std::string Title;
    std::string ImgSrc;
    std::string Body;
    std::string Link;
    OSTREL_RECORD(NewsItem, (Id)(Date)(Title)(ImgSrc)(Body)(Link))
};

struct SocialInfo
{
    std::string Thumbnail;
    std::vector<std::string> Friends;
    OSTREL_RECORD(SocialInfo, (Thumbnail)(Friends))
};

// The user signed in to the platform's game service; Id in the stored platform-id form.
struct PlatformUserInfo
{
    std::string Id;
    std::string Name;
    std::string Thumbnail;
    std::string SubId;
    OSTREL_RECORD(PlatformUserInfo, (Id)(Name)(Thumbnail)(SubId))
};

// Featured replays are collected for one UTC day and shown the day after.
struct FeaturedReplayTime
{
    // UTC days since 2000-01-01: the day whose battles are being collected.
    static int32_t GetDateNumProcessing();
    // The day whose featured replays are shown.
    static int32_t GetDateNumProcessed() { return GetDateNumProcessing() - 1; }
    // The next 00:00 UTC, when the shown list changes.
    static int32_t GetFeaturedReplayCycleEndSec();
};

struct FeaturedReplayUtil
{
    // The key under which the server counts a replay's views: the crunched MD5 of the blob as a signed
    // decimal.
    static std::string GetViewsFieldHash(std::span<const uint8_t> replayData);
};

}  // namespace Torka
