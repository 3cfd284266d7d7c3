// The social page over the test's own server with the corps rules' row and three regions ("All",
// "World", "EU"), corps content open; helpers that press a node's actions and read its values.
#pragma once

#include "UI/Social/SocialTabFixture.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Social/CorpsGenerateTab.h"
#include "Scripts/UI/Social/CorpsSearchTab.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {

// Prepares the game data and the account for tests of the corps pages, then offers helpers to
// press a node's actions, read its values, find a tab and collect the requests sent. SetUp writes
// the corps rules and regions after the base has run, and subscribes a listener that passes
// account updates on to the open layers. TearDown drops that listener before the base takes its
// part down. The tab helpers read the social page, so a test has to have opened it first.
class CorpsEditFixture : public SocialTabFixture
{
public:
    static constexpr int32_t kBadgeCount = 24;
    static constexpr int32_t kTerm = 100;
    // Not a multiple of kTerm: full steps from 0 give 100 and 200, and the next one, 300, would
    // already be over 250.
    static constexpr int32_t kLimit = 250;
    static constexpr int32_t kMaxMember = 50;
    static constexpr int32_t kKeepMin = 60;
    static constexpr int32_t kGold = 1000;

    void SetUp() override
    {
        SocialTabFixture::SetUp();
        auto& data = *Torka::GetGameData();
        auto common = std::make_shared<Torka::CorpsCommonDataT>();
        common->needGoldForCorpsCreate = kGold;
        common->corpsMemberMaxCount = kMaxMember;
        common->changeRankPointTerm = kTerm;
        common->limitMaxRankPoint = kLimit;
        common->joinRequestKeepMin = kKeepMin;
        common->badgeCount = kBadgeCount;
        common->banCorpsReJoinDay = 3;
        common->exitCorpsReJoinHour = 12;
        data.CorpsCommonData = common;
        // Cleared first, so exactly the three regions below remain whatever the base loaded.
        data.CorpsRegionData.clear();
        for (const auto& [key, text] :
             {std::pair{"All", "Corps.Region.All"}, std::pair{"World", "Corps.Region.World"},
              std::pair{"EU", "Corps.Region.Europe"}}) {
            auto row = std::make_shared<Torka::CorpsRegionData>();
            row->regionList = key;
            row->stringId = text;
            data.CorpsRegionData[key] = row;
        }
        // Exactly the price of a new corps, so it is affordable with nothing to spare. A test of
        // the "too poor" case only has to take one gold away.
        Torka::GetAccount()->TotalGold = kGold;
        // As the start-up does: account updates reach the open layers.
        accountListener = Torka::AccountEvents::Subscribe([] {
            if (OstrelLib::Engine::LUILayerManager* m = Torka::UIManager())
                m->FireAccountUpdated();
        });
    }
    void TearDown() override
    {
        // Unsubscribed first, so an update fired during the base's teardown can't reach this
        // listener any more.
        Torka::AccountEvents::Unsubscribe(accountListener);
        SocialTabFixture::TearDown();
    }

    // A failed check ends only this helper, not the calling test. The arguments come by value, so
    // the call works on its own list.
    static void Press(Nimbra::NimbraDatayard* node, const std::string& action,
                      std::vector<Nimbra::NimbraValue> args = {})
    {
        ASSERT_NE(node, nullptr);
        const Nimbra::NimbraCallable* callable = node->Get(action).AsCallable();
        ASSERT_NE(callable, nullptr) << action;
        callable->Invoke(args);
    }
    // An adjust button's action with "Left" or "Right".
    static void Adjust(Nimbra::NimbraDatayard* node, const std::string& action, const char* side)
    {
        Press(node, action, {Nimbra::NimbraValue(std::string(side))});
    }
    // T has to be the exact type stored under the key. std::get doesn't convert and throws on a
    // mismatch, which fails the test.
    template <class T> static T ValueOf(Nimbra::NimbraDatayard* node, const std::string& key)
    {
        return std::get<T>(Of(node->Get(key)));
    }
    // Finds the tab by its type among all the page's tabs, so its position doesn't matter. Gives
    // null if there is none.
    Torka::CorpsGenerateTab* Generate() const
    {
        for (const auto& made : social->AllTabs())
            if (auto* tab = dynamic_cast<Torka::CorpsGenerateTab*>(made.get()))
                return tab;
        return nullptr;
    }
    Torka::CorpsSearchTab* Search() const
    {
        for (const auto& made : social->AllTabs())
            if (auto* tab = dynamic_cast<Torka::CorpsSearchTab*>(made.get()))
                return tab;
        return nullptr;
    }
    // The request records of a command the server was sent, in order.
    template <class C> std::vector<C> SentRecords(const std::string& path) const
    {
        std::vector<C> records;
        for (const TorkaServer::ServedRequest& request : server->Requests())
            if (request.Path == path)
                records.push_back(TorkaServer::ReadRecord<C>(request));
        return records;
    }
    template <class T> T* OpenLayer() const { return manager->GetLayer<T>(); }
    static Torka::CorpsBasicInfo MakeCorps(const std::string& id, const std::string& name, int32_t members)
    {
        Torka::CorpsBasicInfo corps;
        corps.Id = id;
        corps.Name = name;
        corps.BadgeId = 3;
        corps.MemberCount = members;
        corps.AverageSkillScore = 1200;
        return corps;
    }

    // Set by SetUp and handed back in TearDown to end the subscription.
    Torka::AccountEvents::Token accountListener = 0;
};

}  // namespace TorkaTest
