// The project's own data (battle tables and AI tables) loaded once, a host world per test with the
// headless match screens, and a battle machine between two AI decks for the AI tests.
#pragma once

#include "Externals/OstrelLib/LRandom.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/IBattleUserInput.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Room/SimulatorRun.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/ZetagoAI.h"
#include "Scripts/System/LocalData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Torka {
// The locator's account and local-data slots (Scripts/System/Torka.h, whose Account() and LocalData()
// would hide the records in these tests).
void SetAccount(std::shared_ptr<struct Account> account);
void SetLocalData(std::shared_ptr<struct LocalData> data);
}  // namespace Torka

namespace Torka::Test {

inline std::shared_ptr<TorkaGameData> ProjectGameData()
{
    static const std::shared_ptr<TorkaGameData> data =
        SimulatorRun::LoadGameData(std::filesystem::path(TORKA_SOURCE_DIR) / "Data");
    return data;
}

// A copy of the project's game data whose tables a test may change.
inline std::shared_ptr<TorkaGameData> GameDataCopy()
{
    return std::make_shared<TorkaGameData>(*ProjectGameData());
}

inline std::shared_ptr<const AIDeckData> Deck(const std::string& name)
{
    return SimulatorRun::FindDeck(*ProjectGameData(), name, nullptr);
}

// A US account whose first commander's deck is the US recruit deck.
inline std::shared_ptr<Account> MakeAccount()
{
    auto account = std::make_shared<Account>();
    auto faction = std::make_shared<AccountFaction>();
    faction->Faction = Faction::US;
    faction->SkillScore = 500;
    faction->FactionLevel.Level = 4;
    auto deck = std::make_shared<DeckData>();
    deck->Category = "US_Hartley";
    deck->Cards = Deck("US_Recruit")->card;
    faction->CmdrData["US_Hartley"] = std::make_shared<CmdrData>(deck);
    account->Factions[Faction::US] = faction;
    return account;
}

// Makes `account` current with the commander choice kept on the device (none: no account, no choice).
inline void SetCurrentAccount(std::shared_ptr<Account> account, const std::string& category = "US_Hartley",
                              int32_t preset = 0)
{
    std::shared_ptr<LocalData> local;
    if (account) {
        local = std::make_shared<LocalData>();
        local->CurrentCategory = category;
        local->CategoryPreset[category] = preset;
    }
    Torka::SetLocalData(std::move(local));
    Torka::SetAccount(std::move(account));
}

// Records what an AI issues through its host.
class RecordingHost : public IBattleUserInput
{
public:
    struct Use
    {
        bool Skill = false;
        int32_t Index = 0;
        int32_t Entrance = 0;
        OstrelLib::DVector2 Pos;
        OstrelLib::fixangle Dir;
        ActorComp* Mark = nullptr;
        int32_t Ext = 0;
    };
    void UseCard(int32_t deckIndex, OstrelLib::DVector2 pos, OstrelLib::fixangle dir, ActorComp* mark,
                 int32_t entranceIndex, int32_t extData) override
    {
        Uses.push_back({false, deckIndex, entranceIndex, pos, dir, mark, extData});
    }
    void UseSkill(int32_t deckIndex, OstrelLib::DVector2 pos, OstrelLib::fixangle dir, ActorComp* actor,
                  int32_t entranceIndex) override
    {
        Uses.push_back({true, deckIndex, entranceIndex, pos, dir, actor, 0});
    }
    void SendEmoticon(int32_t emoticon) override { Emoticons.push_back(emoticon); }

    std::vector<Use> Uses;
    std::vector<int32_t> Emoticons;
};

inline MatchInfoData::Player AIPlayerInfo(const AIDeckData& deck, const BattleDatasheet& sheet, int32_t score)
{
    MatchInfoData::Player p;
    p.UserName = deck.name;
    p.FactionLevel = deck.factionLevel;
    p.SkillScore = score;
    p.DeckData = std::make_shared<RunningDeckData>();
    p.DeckData->CmdrData = sheet.CmdrCategoryData.at(deck.category);
    for (const auto& id : deck.card)
        p.DeckData->Cards.push_back(sheet.CardData.at(id));
    p.DeckData->CardLevels = deck.level;
    return p;
}

// A started battle machine of `players` AI decks (2 or 4) on the given game data.
class AIBattleFixture : public ::testing::Test
{
protected:
    void Start(std::shared_ptr<TorkaGameData> gameData, int32_t players = 2, int32_t score = 500)
    {
        mGameData = std::move(gameData);
        SetGameData(mGameData);
        OstrelLib::LRandom::Seed(7, 7);
        MatchInfoData info;
        info.RandSeed = 11;
        const char* names[] = {"US_Recruit", "GE_Recruit", "SU_Recruit", "GO_Recruit"};
        const int32_t order2[] = {0, 1};
        const int32_t order4[] = {0, 2, 1, 3};  // blue: US, SU; red: GE, GO
        for (int32_t i = 0; i < players; ++i)
            info.Players.push_back(AIPlayerInfo(*Deck(names[players == 2 ? order2[i] : order4[i]]),
                                                *mGameData->BattleDatasheet, score));
        mBM = std::make_unique<BattleMachine>(mGameData->BattleDatasheet, mGameData);
        mBM->SetMatchInfo(info);
        mBM->StartBattle();
    }
    void TearDown() override
    {
        mAI.reset();
        mBM.reset();
        SetGameData(ProjectGameData());
    }
    // Runs machine tick `tick` with the commands given.
    void MachineTick(int32_t tick, const std::vector<CmdData>& commands = {}) { mBM->Tick(tick, commands); }

    std::shared_ptr<TorkaGameData> mGameData;
    std::unique_ptr<BattleMachine> mBM;
    RecordingHost mHost;
    std::unique_ptr<ZetagoAI> mAI;
};

}  // namespace Torka::Test
