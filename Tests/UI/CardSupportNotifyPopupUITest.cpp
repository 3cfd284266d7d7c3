// Donation notices: what the first and later checks of a run show, the popup of one card with a row per
// giver, and the stored time of the newest donation handled.
#include "UI/Social/CorpsChat/CardSupportFixture.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/UI/CardSupportNotifyPopupUI.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::CardSupportNotifyPopupUI;
using History = Torka::CorpsSupportInfo::History;

// Each test writes a donation history and runs CheckSupportHistory, whose flag tells the first
// load from a later, inline check. The result shows in the popups opened, the notices added and
// the stored time. SetUp zeroes that time, so each test begins with no donation handled.
class CardSupportNotifyPopupUITest : public CardSupportFixture
{
public:
    void SetUp() override
    {
        CardSupportFixture::SetUp();
        const auto board = Board();
        content->AddContents(&board, nullptr);
        Stored() = 0;
    }
    static double Precise() { return OstrelLib::LDateTime::PreciseNow(); }
    // Returns a reference, so the same call both sets and reads the time. It belongs to the US
    // faction's local data.
    double& Stored() { return Torka::GetLocalData()->CurrFactData(Torka::Faction::US)->ProcessChatTime; }
    // Replaces the whole history rather than adding to it, so a test must repeat the donations
    // that should remain.
    void SetHistory(std::vector<History> history) { content->MySupportInfo()->History = std::move(history); }
    // Collects the open popups from the manager's normal layers, passing over layers of other
    // types. The pointers are borrowed from the manager.
    std::vector<CardSupportNotifyPopupUI*> Popups() const
    {
        std::vector<CardSupportNotifyPopupUI*> popups;
        for (auto* layer : manager->NormalLayers())
            if (auto* popup = dynamic_cast<CardSupportNotifyPopupUI*>(layer))
                popups.push_back(popup);
        return popups;
    }
    static Nimbra::NimbraValue::Storage V(const CardSupportNotifyPopupUI& popup, const char* key)
    {
        return Of(popup.Datayard()->Get(key));
    }
    // The messages add up over a run, so tests compare with a count taken beforehand.
    std::size_t Notices() const { return Torka::GetLobbyMotion()->Notification().Messages().size(); }
};

// The first load looks back 86400 seconds. The donation of 90000 seconds ago falls outside; those
// of 3600 and 60 seconds ago are for two different cards and open two popups.
TEST_F(CardSupportNotifyPopupUITest, TheFirstLoadReachesBackADayLaterChecksOnlyNewerDonations)
{
    const double now = Precise();
    SetHistory(
        {{kCard, now - 90000, "Old", 1}, {kCard, now - 3600, "Bo", 2}, {"US_Tank", now - 60, "Al", 1}});
    EXPECT_TRUE(CardSupportNotifyPopupUI::CheckSupportHistory(target, true));
    // One popup per card of the last 24 hours.
    ASSERT_EQ(Popups().size(), 2u);
    // The stored time is the newest donation's own time, not the time of the check. Both sides
    // come from the same expression, so exact comparison holds.
    EXPECT_EQ(Stored(), now - 60);

    const std::size_t before = Notices();
    // Nothing is newer than now - 60, so a repeated check reports false and adds no notice.
    EXPECT_FALSE(CardSupportNotifyPopupUI::CheckSupportHistory(target, false));
    EXPECT_EQ(Notices(), before);
    // Only Cy's donation is newer than the stored time. A later check announces it by a notice,
    // and the popups stay at two.
    SetHistory({{kCard, now - 3600, "Bo", 2}, {"US_Tank", now - 60, "Al", 1}, {kCard, now - 10, "Cy", 3}});
    EXPECT_TRUE(CardSupportNotifyPopupUI::CheckSupportHistory(target, false));
    ASSERT_EQ(Notices(), before + 1);
    EXPECT_NE(Torka::GetLobbyMotion()->Notification().Messages().back().find("Cy"), std::string::npos);
    EXPECT_EQ(Popups().size(), 2u);
    EXPECT_EQ(Stored(), now - 10);

    // An empty history leaves the stored time.
    SetHistory({});
    // Even with the first-load flag, no history means no result, and the stored time must not fall
    // back.
    EXPECT_FALSE(CardSupportNotifyPopupUI::CheckSupportHistory(target, true));
    EXPECT_EQ(Stored(), now - 10);
}

// With a stored time of 0 an inline check does not dig up the past: a donation five seconds old
// brings no notice. Its time is still stored, so it counts as handled from then on.
TEST_F(CardSupportNotifyPopupUITest, AFirstInlineCheckNotifiesNothingOlderThanNow)
{
    const double now = Precise();
    SetHistory({{kCard, now - 5, "Bo", 1}});
    const std::size_t before = Notices();
    EXPECT_FALSE(CardSupportNotifyPopupUI::CheckSupportHistory(target, false));
    EXPECT_EQ(Notices(), before);
    EXPECT_EQ(Stored(), now - 5);
}

// Gifts are summed per giver: Bo's 2 + 2 and Al's 1 make two rows, and the heading totals 5.
TEST_F(CardSupportNotifyPopupUITest, TwoGiversOfOneCardMakeOnePopupWithTwoRows)
{
    const double now = Precise();
    SetHistory({{kCard, now - 30, "Bo", 2}, {kCard, now - 20, "Al", 1}, {kCard, now - 10, "Bo", 2}});
    EXPECT_TRUE(CardSupportNotifyPopupUI::CheckSupportHistory(target, true));
    ASSERT_EQ(Popups().size(), 1u);
    const CardSupportNotifyPopupUI& popup = *Popups()[0];
    EXPECT_EQ(V(popup, "SupportInfoCount"), Nimbra::NimbraValue::Storage(std::string("+5")));
    // Level 3 with ten copies, the next level needing eight.
    EXPECT_EQ(V(popup, "CardCount"), Nimbra::NimbraValue::Storage(10));
    // Ten copies cover the eight needed, so the card is upgradable. The five donated copies are
    // not added to the ten shown.
    EXPECT_EQ(V(popup, "NeedCount"), Nimbra::NimbraValue::Storage(8));
    EXPECT_EQ(V(popup, "Upgradable"), Nimbra::NimbraValue::Storage(true));
    EXPECT_EQ(V(popup, "IsMaxLevel"), Nimbra::NimbraValue::Storage(false));
    Nimbra::NimbraGrid* grid =
        Nimbra::NimbraDatayardExt::FindGrid(*popup.Datayard(), "SupportNotifyPopupGiverGrid");
    ASSERT_NE(grid, nullptr);
    // Stops the test on a wrong count, since the checks below index both rows.
    ASSERT_EQ(grid->AddedItems().size(), 2u);
    EXPECT_EQ(Of(grid->AddedItems()[0]->Get("SupportInfo")),
              Nimbra::NimbraValue::Storage(std::string("4 x Bo")));
    // The background is shown on the first row and not on the second.
    EXPECT_EQ(Of(grid->AddedItems()[0]->Get("BgVisible")), Nimbra::NimbraValue::Storage(true));
    EXPECT_EQ(Of(grid->AddedItems()[1]->Get("SupportInfo")),
              Nimbra::NimbraValue::Storage(std::string("1 x Al")));
    EXPECT_EQ(Of(grid->AddedItems()[1]->Get("BgVisible")), Nimbra::NimbraValue::Storage(false));
}

// With no next level to look up, the needed count falls back to 1. The 30 copies held would exceed
// that, so Upgradable must depend on the level as well as on the counts.
TEST_F(CardSupportNotifyPopupUITest, AMaxLevelCardNeedsOneAndIsNotUpgradable)
{
    Us().SetCardInvenInfo(kCard, Torka::CardInvenInfo(5, 30));  // no row for level 6
    SetHistory({{kCard, Precise() - 10, "Bo", 1}});
    EXPECT_TRUE(CardSupportNotifyPopupUI::CheckSupportHistory(target, true));
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(V(*Popups()[0], "IsMaxLevel"), Nimbra::NimbraValue::Storage(true));
    EXPECT_EQ(V(*Popups()[0], "NeedCount"), Nimbra::NimbraValue::Storage(1));
    EXPECT_EQ(V(*Popups()[0], "Upgradable"), Nimbra::NimbraValue::Storage(false));
}

}  // namespace
}  // namespace TorkaTest
