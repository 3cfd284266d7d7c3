// The challenge information popup opened from the tab's "_ShowChallengeInfo" action: the texts of the
// mode's sections and the icon keys, and its close.
#include "UI/BattleTabFixture.h"

#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Challenge/ChallengeInfoPopupUI.h"
#include "Scripts/UI/Challenge/ChallengeLobbyUI.h"

#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

// Works through the lobby's challenge tab instead of creating the popup itself, so the tab's
// action and the popup are tested together.
class ChallengeInfoPopupUITest : public BattleTabFixture
{
public:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        ASSERT_TRUE(UseProjectStrings());
        // One challenge for each mode under test, stored before ShowInfo() opens the lobby.
        for (const auto& [id, mode] : {std::pair{"ch_deck", Torka::ChallengeMode::deck},
                                       std::pair{"ch_tw", Torka::ChallengeMode::totalWar},
                                       std::pair{"dozadiRid", Torka::ChallengeMode::dozadiRid}}) {
            auto row = std::make_shared<Torka::ChallengeData>();
            row->id = id;
            row->mode = mode;
            Torka::GetGameData()->ChallengeData[id] = row;
        }
    }
    // Presses the tab's information action of the mode; the popup it opened.
    Torka::ChallengeInfoPopupUI* ShowInfo(const std::string& modeName)
    {
        OpenLobby();
        auto* challenge = lobby->GetTab<Torka::ChallengeLobbyUI>();
        // A function that returns a value cannot use the fatal checks. If the action is missing it
        // is not invoked, the lookup gives null, and the caller's own check stops the test.
        EXPECT_NE(challenge, nullptr);
        // The mode name is the prefix of the key, as in "totalWar_ShowChallengeInfo".
        const Nimbra::NimbraValue action = challenge->Datayard()->Get(modeName + "_ShowChallengeInfo");
        EXPECT_NE(action.AsCallable(), nullptr);
        std::vector<Nimbra::NimbraValue> none;
        if (action.AsCallable() != nullptr)
            action.AsCallable()->Invoke(none);
        return manager->GetLayer<Torka::ChallengeInfoPopupUI>();
    }
    static Nimbra::NimbraValue::Storage Popup(Torka::ChallengeInfoPopupUI& popup, const std::string& key)
    {
        return popup.Datayard()->Get(key).Value();
    }
};

TEST_F(ChallengeInfoPopupUITest, ATotalWarPopupFillsTheSecondDescriptionWithItsTextAndTheIconWithTheKey)
{
    Torka::ChallengeInfoPopupUI* popup = ShowInfo("totalWar");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Popup(*popup, "Desc_2"), Of(std::string("Points refill while the gauge fills.")));
    // The icon entry holds the text's key itself, while "Desc_2" above holds the text found under
    // it.
    EXPECT_EQ(Popup(*popup, "Desc_Icon_2"), Of(std::string("Challenge.TotalWarIndex.Desc_2")));
    EXPECT_EQ(Popup(*popup, "SubTitle_1"), Of(std::string("Total war")));
    EXPECT_EQ(Popup(*popup, "Desc_1"), Of(std::string("Fight three battles in a row against the AI.")));
    EXPECT_EQ(Popup(*popup, "Title"), Of(Torka::TextOrId("Challenge.TotalWarIndex.MainTitle")));

    const Nimbra::NimbraValue close = popup->Datayard()->Get("Close");
    ASSERT_NE(close.AsCallable(), nullptr);
    std::vector<Nimbra::NimbraValue> none;
    close.AsCallable()->Invoke(none);
    // The close needs some frames; afterwards only the manager is asked, not the old pointer.
    Frames(10);
    EXPECT_EQ(manager->GetLayer<Torka::ChallengeInfoPopupUI>(), nullptr);
}

TEST_F(ChallengeInfoPopupUITest, TheKeysNameTheModeWithItsFirstLetterInUpperCase)
{
    // Only the first letter changes: "deck" gives "DeckIndex", and "dozadiRid" gives
    // "DozadiRidIndex" with its inner capital kept.
    for (const auto& [mode, icon] : {std::pair{"deck", "Challenge.DeckIndex.Desc_1"},
                                     std::pair{"dozadiRid", "Challenge.DozadiRidIndex.Desc_1"}}) {
        SCOPED_TRACE(mode);
        // Each mode gets a fresh lobby, so no popup of the previous one can be found. The first
        // pass ends the SetUp run by the framework, and the framework's own TearDown matches the
        // last SetUp here.
        TearDown();
        SetUp();
        Torka::ChallengeInfoPopupUI* popup = ShowInfo(mode);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Popup(*popup, "Desc_Icon_1"), Of(std::string(icon)));
        EXPECT_EQ(Popup(*popup, "Desc_1"), Of(Torka::TextOrId(icon)));
        // Needed beside the line above: if no text were found and the key came back, both sides
        // there would be equal.
        EXPECT_NE(Popup(*popup, "Desc_1"), Of(std::string(icon))) << "the text, not the key";
    }
}

}  // namespace
}  // namespace TorkaTest
