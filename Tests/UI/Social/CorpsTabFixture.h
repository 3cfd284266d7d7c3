// The social page of a player in a corps over the test's own server: the corps "1ALPHA0001" in the corps
// cache, a reward-box table of three steps (1, 50, 150 medals) sharing four levels (100, 500, 1000, 2000
// corps medals) with crates of every grade in the player's arena, the corps roles, and handlers of the
// corps commands answering what the test sets.
#pragma once

#include "UI/Social/SocialTabFixture.h"

#include "Scripts/Share/Corps.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/UI/Social/CorpsBoxPanel.h"
#include "Scripts/UI/Social/CorpsInfoTab.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {

// Prepares the game tables, the cached corps, the membership and the server handlers that the
// corps home tab needs, before a test opens the page. A test sets the answer fields, opens the tab
// with OpenCorps or asks again with AnswerMedals, and then reads the values bound to the tab or
// its box panel. The handlers read those fields when a request is served, so a change takes effect
// with the next request and not on what is already shown. The error fields replace the matching
// answer with a refusal.
class CorpsTabFixture : public SocialTabFixture
{
public:
    static constexpr const char* kCorps = "1ALPHA0001";
    static constexpr const char* kOther = "1BRAVO0002";

    void SetUp() override
    {
        SocialTabFixture::SetUp();
        auto& data = *Torka::GetGameData();
        // The game data is shared, so rows already there would add steps to the three made here.
        data.CorpsRewardBoxData.clear();
        // One row for each step of the player's own medals, one column for each level of the corps
        // total. With 50 own medals and a corps total of 1000 the cell is grades[1][2],
        // "corps_gold".
        const char* grades[3][4] = {{"corps_bronze", "corps_silver", "corps_silver", "corps_gold"},
                                    {"corps_silver", "corps_gold", "corps_gold", "corps_epic"},
                                    {"corps_gold", "corps_gold", "corps_epic", "corps_epic"}};
        const int32_t steps[3] = {1, 50, 150};
        for (int32_t i = 0; i < 3; ++i) {
            auto row = std::make_shared<Torka::CorpsRewardBoxData>();
            row->userMedal = steps[i];
            const int32_t levels[4] = {100, 500, 1000, 2000};
            for (int32_t l = 0; l < 4; ++l)
                row->corpsMedal[levels[l]] = grades[i][l];
            // Rows go in by rising medals because the step lookup walks the table in its own order
            // and does not sort it.
            data.CorpsRewardBoxData[steps[i]] = row;
        }
        // Each grade gets its own amounts so that a wrong box shows up in the numbers: bronze has
        // gold 100 and 150 with 10 cards, silver 200 and 250 with 20, gold 300 and 350 with 30,
        // epic 400 and 450 with 40.
        int32_t gold = 100;
        for (const char* grade : {"corps_bronze", "corps_silver", "corps_gold", "corps_epic"}) {
            auto gradeRow = std::make_shared<Torka::BoxGradeData>();
            gradeRow->grade = grade;
            gradeRow->boxAsset = std::string("RewardBox_") + grade;
            data.BoxGradeData[grade] = gradeRow;
            auto box = std::make_shared<Torka::RewardBoxData>();
            box->arena = Torka::ArenaType::arena_1;
            box->grade = grade;
            box->gold = {gold, gold + 50};
            box->totalCardCount = gold / 10;
            // The key joins arena and grade, and boxes are made for arena_1 alone, so a player
            // placed in another arena would not find these rows.
            data.RewardBoxList[Torka::RewardBoxData::Key(Torka::ArenaType::arena_1, grade)] = box;
            gold += 100;
        }
        for (const auto role : {Torka::CorpsMemberRole::member, Torka::CorpsMemberRole::elder,
                                Torka::CorpsMemberRole::coLeader, Torka::CorpsMemberRole::leader}) {
            auto row = std::make_shared<Torka::CorpsRoleData>();
            row->role = role;
            // Elder, co-leader and leader may kick and accept joins, a plain member may do
            // neither, and changing the corps info is left to the leader.
            row->kick = role != Torka::CorpsMemberRole::member;
            row->joinAccept = role != Torka::CorpsMemberRole::member;
            row->infoChange = role == Torka::CorpsMemberRole::leader;
            data.CorpsRoleData[role] = row;
        }
        Cache(kCorps, "Alpha", 7, 1200);
        // The membership decides the tab order: with a corps, position 1 of the social page is the
        // corps home, which OpenCorps counts on. It therefore has to be set before the page opens.
        Us().CorpsId = kCorps;
        server->SetHandler("RequestCorpsSimpleInfo",
                           [this](const TorkaServer::ServedRequest& request, const TorkaServer::Session*) {
                               // The id is noted before the error is looked at, so refused
                               // requests are counted too.
                               simpleInfoFor.push_back(
                                   TorkaServer::ReadRecord<Torka::C_RequestCorpsSimpleInfo>(request).CorpsId);
                               if (simpleInfoError != 0)
                                   return TorkaServer::ErrorCodeReply(400, simpleInfoError);
                               return TorkaServer::RecordReply(simpleInfo);
                           });
        server->SetHandler("RequestCorpsSessionInfo", [this](const TorkaServer::ServedRequest& request,
                                                             const TorkaServer::Session*) {
            sessionsFor.push_back(TorkaServer::ReadRecord<Torka::C_RequestCorpsSessionInfo>(request).CorpsId);
            if (sessionError != 0)
                return TorkaServer::ErrorCodeReply(400, sessionError);
            Torka::S_RequestCorpsSessionInfo reply;
            // The reply carries a copy, so what the client does with its record cannot change the
            // fixture's sessions.
            reply.CorpsSessionInfo = std::make_shared<Torka::CorpsSessionInfo>(sessions);
            return TorkaServer::RecordReply(reply);
        });
        // This handler answers the same corpsData for whatever corps is asked and keeps no record
        // of the request.
        server->SetHandler("RequestCorpsData",
                           [this](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
                               Torka::S_RequestCorpsData reply;
                               reply.CorpsData = std::make_shared<Torka::CorpsData>(corpsData);
                               return TorkaServer::RecordReply(reply);
                           });
    }

    // Puts a corps with two members into the cache; fields not set here keep their defaults. The
    // score passed in is the corps' average, not a member's.
    static void Cache(const std::string& id, const std::string& name, int32_t badge, int32_t score)
    {
        Torka::CorpsBasicInfo info;
        info.Id = id;
        info.Name = name;
        info.BadgeId = badge;
        info.MemberCount = 2;
        info.AverageSkillScore = score;
        Torka::CorpsCache::Update(std::vector<Torka::CorpsBasicInfo>{info});
    }
    // The social page opened on the corps home tab, the requests answered.
    Torka::CorpsInfoTab& OpenCorps()
    {
        OpenSocial();
        social->ChangeTab(1);
        // Entering the tab sends requests; running until idle lets their answers reach the tab
        // before the caller reads it.
        RunUntilIdle();
        Torka::CorpsInfoTab* infoTab = social->InfoTab();
        EXPECT_NE(infoTab, nullptr);
        return *infoTab;
    }
    // The corps home tab object whatever its position (it stays made after leaving the corps).
    Torka::CorpsInfoTab* AnyInfoTab() const
    {
        // Searches every tab the page has made rather than the ones now shown, and gives null when
        // no corps home tab was ever made. TabValue, PanelValue and AnswerMedals use the result
        // directly, so the page must have been opened first.
        for (const auto& made : social->AllTabs())
            if (auto* found = dynamic_cast<Torka::CorpsInfoTab*>(made.get()))
                return found;
        return nullptr;
    }
    Nimbra::NimbraValue::Storage TabValue(const char* key) const
    {
        return Of(AnyInfoTab()->Datayard()->Get(key));
    }
    Nimbra::NimbraValue::Storage PanelValue(const char* key) const
    {
        return Of(AnyInfoTab()->CorpsBoxPanel()->Datayard()->Get(key));
    }
    // A session entry: the last session `ago` seconds before now and the pass ending at `passEnd`.
    int64_t Session(int32_t ago, int32_t passEnd) const
    {
        Torka::CorpsSessionInfo info;
        // The record's own update method packs both times into the one 64-bit entry, so tests get
        // a valid entry without knowing its layout. An `ago` of 60 means a session one minute old.
        info.UpdateMemberSession("x", Now() - ago, passEnd);
        return info.SessionUpdateTime.at("x");
    }
    // The simple-info reply with these medal counts, answered for the tab at once.
    void AnswerMedals(int32_t total, int32_t prevTotal, int32_t mine, int32_t prevMine)
    {
        simpleInfo.TotalCorpsMedalCount = total;
        simpleInfo.PrevTotalCorpsMedalCount = prevTotal;
        simpleInfo.MyCorpsMedalCount = mine;
        simpleInfo.PrevMyCorpsMedalCount = prevMine;
        // Setting the fields changes nothing on screen; the tab has to ask again. That adds one
        // more id to simpleInfoFor, and the counts arrive only while simpleInfoError is 0.
        AnyInfoTab()->RequestCorpsSimpleInfo();
        RunUntilIdle();
    }

    // Kept between requests, so fields a test does not set again are answered with their earlier
    // values.
    Torka::S_RequestCorpsSimpleInfo simpleInfo;
    int32_t simpleInfoError = 0;
    std::vector<std::string> simpleInfoFor;
    Torka::CorpsSessionInfo sessions;
    int32_t sessionError = 0;
    std::vector<std::string> sessionsFor;
    Torka::CorpsData corpsData;
};

}  // namespace TorkaTest
