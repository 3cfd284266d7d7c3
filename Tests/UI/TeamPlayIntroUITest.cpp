// The versus intro of a 2v2 battle: the four players and the ally's deck on their child nodes, and the
// skip of its "Intro" clip, which moves only from before 53 % and from past 65 %.
#include "UI/LobbyShellFixture.h"

#include "Host/ClipPlayer.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/MatchInfoData.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/TeamPlayIntroUI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace TorkaTest {
namespace {

using Nimbra::NimbraValue;
using Torka::TeamPlayIntroUI;

// Builds a 2v2 match from hand-made records, gives its first player to the intro layer and checks
// what the layer puts on its own datayard and on the named child nodes. A second test steps the
// clip frame by frame to see where a skip lands. SetUp has to register the commander categories
// before MakeTeamBattle looks them up, as at() throws on a missing one. The fixture owns the
// battle machine because the intro receives a plain pointer to one of its players.
constexpr float kIntroFrame = 0.03f;  // a 3 s clip: 0.01 a frame

class TeamPlayIntroUITest : public LobbyShellFixture
{
protected:
    void SetUp() override
    {
        LobbyShellFixture::SetUp();
        ASSERT_TRUE(UseProjectStrings());
        // The two US commanders differ so that the ally's category cannot be mistaken for the
        // player's own.
        SetCmdrCategories({std::pair{"US_Cmdr", Torka::Faction::US},
                           std::pair{"US_Cmdr2", Torka::Faction::US},
                           std::pair{"GE_Cmdr", Torka::Faction::GE}});
    }
    std::shared_ptr<Torka::CardData> Card(const std::string& id, int32_t mp)
    {
        auto card = std::make_shared<Torka::CardData>();
        card->id = id;
        card->mpCost = mp;
        card->image = "Image_" + id;
        return card;
    }
    // A 2v2 battle: the player "A" (US_Cmdr) with "B" (US_Cmdr2) against "C" and "D" (GE_Cmdr); B's deck
    // has three cards, the first an Ace, and an active and a passive skill.
    const Torka::BattlePlayer* MakeTeamBattle()
    {
        const auto& sheet = Torka::GetGameData()->BattleDatasheet;
        Torka::MatchInfoData match;
        const char* names[] = {"A", "[b]B", "C", "D"};
        const char* categories[] = {"US_Cmdr", "US_Cmdr2", "GE_Cmdr", "GE_Cmdr"};
        for (int32_t i = 0; i < 4; ++i) {
            Torka::MatchInfoData::Player player;
            player.UserName = names[i];
            player.CorpsName = i == 1 ? "Allies" : "";
            // The levels run 4, 5, 6, 7 in player order, so the fourth player, shown as Enemy2,
            // must read 7. Only index 1 has a corps name, which leaves the others to show the text
            // for no corps.
            player.FactionLevel = 4 + i;
            player.DeckData = std::make_shared<Torka::RunningDeckData>();
            player.DeckData->CmdrData = sheet->CmdrCategoryData.at(categories[i]);
            match.Players.push_back(player);
        }
        // The deck is filled through the match record before SetMatchInfo, so the machine is given
        // the complete deck.
        auto& ally = *match.Players[1].DeckData;
        ally.Cards = {Card("US_Tank_Ace", 4), Card("US_Rifle", 2), Card("US_Mortar", 3)};
        // Levels pair with cards by index. The card keys count from 1, so CardLevel_3 is the third
        // entry, 7, while the skill keys count from 0.
        ally.CardLevels = {5, 6, 7};
        auto active = std::make_shared<Torka::CmdrSkillData>();
        active->id = "Skill_Barrage";
        active->icon = "Icon_Barrage";
        active->kind = Torka::CmdrSkillKind::active;
        auto passive = std::make_shared<Torka::CmdrSkillData>();
        passive->id = "Skill_Supply";
        passive->kind = Torka::CmdrSkillKind::passive;
        // The passive skill comes first on purpose: ActiveSkill_0 can show Skill_Barrage only if
        // passive skills are skipped, not if the first entry is simply taken.
        ally.Skills = {passive, active};
        // Replacing the machine destroys the former one, so an intro that was given a player of it
        // must be closed by then. The skip test checks this at the end of each case.
        machine = std::make_unique<Torka::BattleMachine>(sheet);
        machine->SetMatchInfo(match);
        return machine->GetPlayer(0);
    }
    static NimbraValue::Storage Key(const TeamPlayIntroUI& intro, const std::string& key,
                                    const char* block = nullptr)
    {
        const Nimbra::NimbraDatayard* node =
            block != nullptr ? intro.Datayard()->FindDatayard(block) : intro.Datayard();
        // The stored value is compared with its type, so the number 7 and the text "7" are not
        // equal.
        return node->Get(key).Value();
    }

    std::unique_ptr<Torka::BattleMachine> machine;
};

TEST_F(TeamPlayIntroUITest, TheIntroShowsBothTeamsAndTheAllysDeckAndSkills)
{
    auto* intro = manager->AddLayer<TeamPlayIntroUI>();
    ASSERT_NE(intro, nullptr);
    // Teams are seen from the player passed in: index 0 becomes Ally1 and index 1 Ally2, while 2
    // and 3 become Enemy1 and Enemy2.
    intro->Init(Torka::NimbraRoot(), MakeTeamBattle(), "Arena One");
    EXPECT_EQ(Key(*intro, "ArenaName"), NimbraValue("Arena One").Value());
    EXPECT_EQ(Key(*intro, "IsNotUserMode"), NimbraValue(false).Value());
    EXPECT_EQ(Key(*intro, "Name", "Ally1"), NimbraValue("A").Value());
    EXPECT_EQ(Key(*intro, "Name", "Ally2"), NimbraValue("[[]b]B").Value()) << "markup shown as text";
    EXPECT_EQ(Key(*intro, "CorpsName", "Ally2"), NimbraValue("Allies").Value());
    EXPECT_EQ(Key(*intro, "Faction", "Enemy1"), NimbraValue("GE").Value());
    EXPECT_EQ(Key(*intro, "Level", "Enemy2"), NimbraValue(7).Value());
    EXPECT_EQ(Key(*intro, "CorpsName", "Enemy1"),
              NimbraValue(Torka::String()->Get("Corps.Text.NoCorps")).Value());
    EXPECT_EQ(Key(*intro, "Category", "AllyDeck"), NimbraValue("US_Cmdr2").Value());
    EXPECT_EQ(Key(*intro, "CardImage_1", "AllyDeck"), NimbraValue("Image_US_Tank_Ace").Value());
    EXPECT_EQ(Key(*intro, "CardLevel_3", "AllyDeck"), NimbraValue(7).Value());
    EXPECT_EQ(Key(*intro, "IsActiveAce", "AllyDeck"), NimbraValue(true).Value());
    EXPECT_EQ(Key(*intro, "AverageMp", "AllyDeck"), NimbraValue("3.0").Value()) << "9 MP over 3 positions";
    EXPECT_EQ(Key(*intro, "ActiveSkill_0"), NimbraValue("Skill_Barrage").Value()) << "only active skills";
    EXPECT_EQ(Key(*intro, "ActiveSkillIcon_0"), NimbraValue("Icon_Barrage").Value());
    // ShowMatchAnimation is not called in this test, so the sound has to come from setting up the
    // layer, not from the clip.
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "versus"), sounds.end());
}

TEST_F(TeamPlayIntroUITest, TheSkipJumpsFromBeforeTheMarkAndFromLateButNotInBetween)
{
    struct Case
    {
        float at;
        float to;
    };
    for (const Case c : {Case{0.3f, 0.53f}, Case{0.6f, 0.6f}, Case{0.7f, 0.9f}}) {
        SCOPED_TRACE(c.at);
        auto* intro = manager->AddLayer<TeamPlayIntroUI>();
        intro->Init(Torka::NimbraRoot(), MakeTeamBattle(), "Arena One");
        // The callback holds a reference to this counter, so the clip has to end within the same
        // case, as the 120 frames below ensure.
        int finished = 0;
        intro->ShowMatchAnimation(false, [&finished] { ++finished; });
        Frames(1, kIntroFrame);
        Host::ClipState* state = intro->Owner().GetComponent<Host::ClipPlayer>()->GetState("Intro");
        ASSERT_NE(state, nullptr);
        state->SetNormalizedTime(c.at);
        intro->OnBackButton();  // the back key skips as the skip button does
        Frames(1, kIntroFrame);
        // The frame after the skip adds about 0.01, so a jump to 0.53 reads near 0.54. The window
        // of 0.529 to 0.55 allows for that frame, and a start at 0.6 that is not moved reads near
        // 0.61.
        EXPECT_GT(state->NormalizedTime(), c.to - 0.001f);
        EXPECT_LT(state->NormalizedTime(), c.to + 0.02f);
        // 120 frames of 0.03 s are 3.6 s, more than the whole 3 s clip, so the end is reached from
        // any of the starts. The count of exactly 1 also rules out a second call of the callback.
        Frames(120, kIntroFrame);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(manager->GetLayer<TeamPlayIntroUI>(), nullptr) << "closed at the clip's end";
    }
}

}  // namespace
}  // namespace TorkaTest
