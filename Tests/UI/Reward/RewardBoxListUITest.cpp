// The pending-crate strip of the crate opening show: which crates it lists, the pop and the shifts, and
// when it closes itself.
#include "UI/LobbyShellFixture.h"

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Reward/RewardBoxEnvironment.h"
#include "Scripts/UI/Reward/RewardBoxListUI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Nimbra::NimbraValue;
using Torka::RewardBoxListUI;
using Torka::RewardBoxTakeResult;

// Opens the strip alone, without a show around it. Tests set the pending crates, open the strip on
// one crate, then start its motion and move frames. Items are looked up by crate id and report
// their grade and playing clip.
class RewardBoxListUITest : public LobbyShellFixture
{
protected:
    void SetUp() override
    {
        LobbyShellFixture::SetUp();
        AddCrate("normal", "normal", {});
        AddCrate("rare", "rare", {});
        // A draft crate with at least one fixed epic, and one without.
        AddCrate("draft", "draft", {{0, 0}, {0, 0}, {1, 1}});
        // Row gives arena_1 to whatever it builds, so KeySelect would return the key of the draft
        // row stored just above and replace it. The explicit key avoids that. Both draft rows
        // share one grade row, because BoxGradeData is keyed by grade alone.
        Torka::GetGameData()->RewardBoxList[Torka::RewardBoxData::Key(Torka::ArenaType::arena_2, "draft")] =
            Row("draft", {{0, 0}, {1, 1}, {0, 0}});
        account = std::make_shared<Torka::Account>();
        Torka::SetAccount(account);
    }

    static std::shared_ptr<Torka::RewardBoxData> Row(const std::string& grade,
                                                     std::vector<Torka::MinMaxRange> fixOpen)
    {
        auto row = std::make_shared<Torka::RewardBoxData>();
        row->arena = Torka::ArenaType::arena_1;
        row->grade = grade;
        row->fixOpen = std::move(fixOpen);
        return row;
    }
    static void AddCrate(const std::string& grade, const std::string& asset,
                         std::vector<Torka::MinMaxRange> fixOpen)
    {
        auto& data = *Torka::GetGameData();
        // One call stores the two rows a crate needs to be listed: the box row found by the
        // crate's key and the grade row that names its asset.
        auto row = Row(grade, std::move(fixOpen));
        data.RewardBoxList[row->KeySelect()] = row;
        auto gradeRow = std::make_shared<Torka::BoxGradeData>();
        gradeRow->grade = grade;
        gradeRow->boxAsset = asset;
        data.BoxGradeData[grade] = gradeRow;
    }
    static std::shared_ptr<RewardBoxTakeResult> Crate(uint32_t id, const std::string& key)
    {
        auto result = std::make_shared<RewardBoxTakeResult>();
        result->UniqueId = id;
        result->Key = key;
        return result;
    }
    void Pending(std::vector<std::shared_ptr<RewardBoxTakeResult>> boxes)
    {
        // Has to come before Open, since the strip's items are already in place when Init returns.
        account->PendingRewardBox = std::move(boxes);
    }

    RewardBoxListUI& Open(std::shared_ptr<RewardBoxTakeResult> opened)
    {
        auto* strip = manager->AddLayer<RewardBoxListUI>(Torka::RewardBoxEnvironment::BoxListUIDepth,
                                                         RewardBoxListUI::TemplateName);
        EXPECT_NE(strip, nullptr);
        strip->Init(NimbraRoot(), std::move(opened));
        return *strip;
    }
    static Nimbra::NimbraDatayard* NimbraRoot() { return Torka::NimbraRoot(); }
    static std::string Grade(const RewardBoxListUI& strip, uint32_t id)
    {
        const Nimbra::NimbraDatayard* item = strip.Item(id);
        // A missing item gives "(none)", so a comparison fails with a readable text and no null
        // item is read.
        return item != nullptr ? std::get<std::string>(item->Get("BoxGrade").Value()) : std::string("(none)");
    }
    static bool Playing(const RewardBoxListUI& strip, uint32_t id, const char* clip)
    {
        const Nimbra::NimbraDatayard* item = strip.Item(id);
        const auto* ani = item != nullptr ? item->Owner().GetComponent<Host::ClipPlayer>() : nullptr;
        // A crate that is not listed, or an item without a ClipPlayer, counts as not playing.
        return ani != nullptr && ani->IsPlaying(clip);
    }
    // Runs the motion on the strip; counts the calls of its onComplete.
    void StartMotion(RewardBoxListUI& strip)
    {
        // The callback looks the strip up again through the manager, so it does nothing to a strip
        // that has already gone. The routine is a member and keeps running while the test moves
        // frames.
        motion.Start(&strip, strip.ShowMotion([this] {
            ++completed;
            if (auto* s = manager->GetLayer<RewardBoxListUI>())
                s->Close(false);
        }));
    }

    std::shared_ptr<Torka::Account> account;
    OstrelLib::Engine::LRoutine motion;
    int32_t completed = 0;
};

TEST_F(RewardBoxListUITest, AShowAfterAnotherWithNonePendingListsOnlyItsCratePopsItAndClosesHalfASecondLater)
{
    RewardBoxListUI& strip = Open(Crate(5, "arena_1_normal"));
    EXPECT_EQ(strip.Panel()->Depth, 101);
    EXPECT_FALSE(strip.SmoothAppear());
    // No crates are pending, so the one being opened is the whole list.
    EXPECT_EQ(strip.ItemIds(), std::vector<uint32_t>({5}));
    EXPECT_EQ(Grade(strip, 5), "normal");

    StartMotion(strip);
    EXPECT_TRUE(Playing(strip, 5, RewardBoxListUI::PopClip));
    // Nine frames reach 0.45 s and two more 0.55 s, on either side of the 0.5 s wait. The ten
    // after that leave 0.5 s for the fade before the layer must be gone.
    Frames(9, 0.05f);
    EXPECT_EQ(completed, 0) << "a plain wait of 0.5 s";
    Frames(2, 0.05f);
    EXPECT_EQ(completed, 1);
    Frames(10, 0.05f);
    EXPECT_EQ(manager->GetLayer<RewardBoxListUI>(), nullptr) << "closed with the fade";
}

TEST_F(RewardBoxListUITest,
       TheFirstPendingCrateWithTwoMoreGivesThreeItemsTheFirstPopsTwoShiftAndTheStripStays)
{
    auto opened = Crate(1, "arena_1_normal");
    // Crate 1 is both the opened crate and the first pending one, yet it must be listed once.
    Pending({Crate(1, "arena_1_normal"), Crate(2, "arena_1_rare"), Crate(3, "arena_1_normal")});
    RewardBoxListUI& strip = Open(opened);
    EXPECT_EQ(strip.ItemIds(), std::vector<uint32_t>({1, 2, 3}));
    EXPECT_EQ(Grade(strip, 2), "rare");

    StartMotion(strip);
    EXPECT_TRUE(Playing(strip, 1, RewardBoxListUI::PopClip));
    EXPECT_TRUE(Playing(strip, 2, RewardBoxListUI::ShiftClip));
    EXPECT_TRUE(Playing(strip, 3, RewardBoxListUI::ShiftClip));
    // One second is twice the wait after which a lone crate's strip completes. Here crate 1 has
    // left the list but two remain, so onComplete is not called and the layer stays open.
    Frames(20, 0.05f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(strip.ItemIds(), std::vector<uint32_t>({2, 3}));
    EXPECT_EQ(manager->GetLayer<RewardBoxListUI>(), &strip);
}

TEST_F(RewardBoxListUITest, ACrateWithoutItsRowsOrAlreadyListedIsLeftOut)
{
    // Crate 4 still has its box row but no longer a grade row, while crate 3 has no box row at
    // all. The second crate 2 is a repeat. Crate 6 comes after all of these and shows that a
    // dropped crate does not end the listing; the opened crate, which is not pending here, goes
    // first.
    Torka::GetGameData()->BoxGradeData.erase("rare");
    Pending({Crate(2, "arena_1_normal"), Crate(3, "arena_9_missing"), Crate(4, "arena_1_rare"),
             Crate(2, "arena_1_normal"), Crate(6, "arena_1_normal")});
    RewardBoxListUI& strip = Open(Crate(1, "arena_1_normal"));
    EXPECT_EQ(strip.ItemIds(), std::vector<uint32_t>({1, 2, 6}));
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const std::string& line) {
        return line.find("RewardBoxList has no row \"arena_9_missing\"") != std::string::npos;
    }));
}

TEST_F(RewardBoxListUITest, ADraftCrateWithAFixedEpicShowsItsAssetWithEpic)
{
    Pending({Crate(1, "arena_1_draft"), Crate(2, "arena_2_draft")});
    RewardBoxListUI& strip = Open(Crate(1, "arena_1_draft"));
    // The suffix depends on the third fixed-open range: {1, 1} there has a minimum of 1, so
    // "draft" becomes "draftEpic". The arena_2 row has the same {1, 1} in second place, which must
    // not count.
    EXPECT_EQ(Grade(strip, 1), "draftEpic");
    EXPECT_EQ(Grade(strip, 2), "draft") << "its third fixed-open minimum is 0";
}

}  // namespace
}  // namespace TorkaTest
