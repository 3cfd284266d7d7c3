// The lobby with its social page over the test's own server, on a fixed clock: the friend rules' row,
// corps content open, the project's texts; "GetFriendsInfo" answers the friends the test sets, and
// "RequestFriend" the name the test sets.
#pragma once

#include "UI/BattleTabFixture.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/Share/AccountRecords.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/UI/Social/FriendTab.h"
#include "Scripts/UI/Social/SocialUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {

class SocialTabFixture : public BattleTabFixture
{
public:
    static constexpr int32_t kFriendMax = 50;
    static constexpr int32_t kRefreshInterval = 600;

    void SetUp() override
    {
        BattleTabFixture::SetUp();
        ASSERT_TRUE(UseProjectStrings());
        clockSource =
            std::make_shared<OstrelLib::LFixedTimeSource>(OstrelLib::DateTime(2025, 6, 1, 12, 0, 0));
        OstrelLib::LDateTime::SetTimeSource(clockSource);
        auto& data = *Torka::GetGameData();
        auto friends = std::make_shared<Torka::FriendData>();
        friends->friendMax = kFriendMax;
        friends->refreshInterval = kRefreshInterval;
        friends->invitationMessageMax = 2;
        friends->battleInvitationTime = 30;
        data.FriendData = friends;
        SetCorpsOpen(true);
        Torka::GetAccount()->FriendsManager = Torka::FriendsManager::New();
        server->SetHandler(
            "GetFriendsInfo", [this](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
                Torka::S_Friends reply;
                reply.FriendsManager =
                    std::make_shared<Torka::FriendsManager>(*Torka::GetAccount()->FriendsManager);
                for (const Torka::Friend& f : serverFriends)
                    reply.Friends.emplace(f.AccountId, f);
                reply.FriendsManager->RecommendedFriends = serverRecommended;
                for (const Torka::Friend& f : serverPending)
                    reply.FriendsManager->PendingFriends.emplace(f.AccountId, f);
                return TorkaServer::RecordReply(reply);
            });
    }
    void TearDown() override
    {
        BattleTabFixture::TearDown();
        OstrelLib::LDateTime::SetTimeSource(nullptr);
    }

    // Corps content opens with the tutorial, or at a faction level the account does not have.
    static void SetCorpsOpen(bool open)
    {
        auto row = std::make_shared<Torka::ContentsOpenData>();
        row->category = Torka::ContentsOpenCategory::corps;
        row->openCondition =
            open ? Torka::ContentsOpenCondition::none : Torka::ContentsOpenCondition::factionLevel;
        row->openConditionValue = open ? 0 : 99;
        Torka::GetGameData()->ContentsOpenData[Torka::ContentsOpenData::Key(row->category, "")] = row;
    }
    // The lobby opened on its social page, the requests it sent answered.
    Torka::SocialUI& OpenSocial()
    {
        OpenLobby();
        lobby->ChangeTab(Torka::LobbyTab::Corps);
        RunUntilIdle();
        social = lobby->GetTab<Torka::SocialUI>();
        EXPECT_NE(social, nullptr);
        return *social;
    }
    Torka::FriendTab& Friends() const
    {
        Torka::FriendTab* tab = social != nullptr ? social->FriendTab() : nullptr;
        EXPECT_NE(tab, nullptr);
        return *tab;
    }
    static Torka::Friend MakeFriend(const std::string& id, int32_t score, const std::string& name)
    {
        return Torka::Friend(id, 0, Torka::Faction::SU, score, name);
    }
    int32_t Now() const { return OstrelLib::LDateTime::Now(); }
    void Advance(int32_t seconds)
    {
        clockSource->Advance(int64_t{seconds} * OstrelLib::DateTime::TicksPerSecond);
    }
    // How many requests of the path (lower case) the server was sent.
    long CountSent(const std::string& path) const
    {
        const auto paths = Requests();
        return std::count(paths.begin(), paths.end(), path);
    }
    static long CountRecorded(const std::string& line)
    {
        const auto& calls = Torka::LobbyShell::Calls();
        return std::count(calls.begin(), calls.end(), line);
    }
    static std::size_t Mark() { return Torka::LobbyShell::Calls().size(); }
    // How many of the lines recorded since the mark begin with `line`.
    static long CountSince(std::size_t mark, const std::string& line)
    {
        const auto& calls = Torka::LobbyShell::Calls();
        return std::count_if(calls.begin() + static_cast<std::ptrdiff_t>(std::min(mark, calls.size())),
                             calls.end(), [&line](const std::string& c) { return c.starts_with(line); });
    }
    static std::string Notice(const std::string& text) { return "ShowNotify: " + text + " [fail]"; }
    static std::string GenericError() { return "ShowGenericError"; }
    static std::string Text(const std::string& key) { return Torka::TextOrId(key); }

    std::shared_ptr<OstrelLib::LFixedTimeSource> clockSource;
    std::vector<Torka::Friend> serverFriends;
    std::vector<Torka::Friend> serverRecommended;  // and pending requests, as the server answers them
    std::vector<Torka::Friend> serverPending;
    Torka::SocialUI* social = nullptr;
};

}  // namespace TorkaTest
