// The corps presentation rules over fixture rows of the corps table: the step a member's medal count
// reaches and the level a corps total reaches, with their medals, the marks cloned along the two gauges,
// the badge, region, faction, role and error texts, the corps cache and the adjust buttons held down.
#include "UI/LobbyShellFixture.h"

#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/UIWidgets.h"
#include "Scripts/Share/Corps.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Social/CorpsUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::CorpsUtil;

// Checks the corps helper functions against a small reward table, hand-built scene objects and the
// corps cache. SetSteps rewrites the shared table, and every test starts from the four steps 10,
// 30, 60 and 100 unless it sets its own. Member medals are matched with the row keys, while corps
// totals are matched with the thresholds inside the first row and the medals of a level are read
// from the last row, so the tests give those two rows different numbers. Gauge builds the objects
// for the mark tests, and `mark` points at the template mark it made last.
class CorpsUtilTest : public LobbyShellFixture
{
protected:
    void SetUp() override
    {
        LobbyShellFixture::SetUp();
        SetSteps({10, 30, 60, 100});
    }
    // Rows keyed by their member medal thresholds, in this order; the first row's corps medal thresholds
    // are `first`, the last row's `last` (every other row's a single 0).
    static void SetSteps(std::initializer_list<int32_t> thresholds,
                         std::initializer_list<int32_t> first = {0},
                         std::initializer_list<int32_t> last = {0})
    {
        auto& table = Torka::GetGameData()->CorpsRewardBoxData;
        table.clear();
        for (int32_t threshold : thresholds) {
            auto row = std::make_shared<Torka::CorpsRewardBoxData>();
            row->userMedal = threshold;
            row->corpsMedal = {{0, "corps_bronze"}};
            table[threshold] = row;
        }
        // An empty table has no first or last row to fill, and stepping back from its end would be
        // invalid.
        if (table.empty())
            return;
        const auto grades = [](std::initializer_list<int32_t> keys) {
            tsl::ordered_map<int32_t, std::string> map;
            for (int32_t key : keys)
                map[key] = "grade_" + std::to_string(key);
            return map;
        };
        // The last row is written before the first. With a single row both are the same one, and
        // `first` is what remains.
        std::prev(table.end()).value()->corpsMedal = grades(last);
        table.begin().value()->corpsMedal = grades(first);
    }
    // A gauge of the given width with a "Step" mark under it, its node under the binding root.
    Nimbra::NimbraDatayard& Gauge(float width, bool withMark = true, const char* kind = "Step")
    {
        // The helpers look for marks under a bar, so the tree is object, then bar tagged
        // "StepGauge" or "LevelGauge", then a mark tagged with the kind alone. The sprite's width
        // is the length along which marks are spread.
        Host::SceneObject& object = world->GetScene().CreateObject("Gauge");
        Host::SceneObject& bar = world->GetScene().CreateObject("Bar");
        bar.SetParent(&object, false);
        bar.AddComponent<Nimbra::NimbraTag>().Name = std::string(kind) + "Gauge";
        bar.AddComponent<Host::Sprite>().Width = width;
        // Without a mark the pointer stays as it was: null at the start of a test, or the mark of
        // an earlier gauge.
        if (withMark) {
            mark = &world->GetScene().CreateObject("Mark");
            mark->SetParent(&bar, false);
            // The height of 7 is there to be found again on the clones, which must move along x
            // alone.
            mark->GetTransform().SetLocalPosition({0, 7, 0});
            mark->AddComponent<Nimbra::NimbraTag>().Name = kind;
        }
        // Installed last, once the bar and the mark hang under the object.
        return Nimbra::NimbraDatayard::Install(object, Torka::NimbraRoot());
    }
    static int32_t IntAt(const Nimbra::NimbraDatayard& node, const char* key)
    {
        const Nimbra::NimbraValue value = node.Get(key);
        // A missing key or a value of another type gives -1, which no test expects, so either one
        // fails the comparison.
        return value.Is<int32_t>() ? std::get<int32_t>(value.Value()) : -1;
    }

    Host::SceneObject* mark = nullptr;
};

TEST_F(CorpsUtilTest, StepsAndTheirMedalsFollowTheThresholdsInTableOrder)
{
    struct Case
    {
        int32_t medals;
        int32_t step;
    };
    // A step is the number of thresholds reached, and meeting one exactly counts: 29 reaches 10
    // and gives 1, 30 gives 2. Negative counts reach nothing, and counts beyond 100 stay at 4.
    const Case steps[] = {{-5, 0}, {0, 0},  {9, 0},  {10, 1},  {11, 1},  {29, 1},  {30, 2},
                          {59, 2}, {60, 3}, {99, 3}, {100, 4}, {101, 4}, {5000, 4}};
    for (const Case& c : steps)
        EXPECT_EQ(CorpsUtil::GetCorpsRewardBoxStepInfo(c.medals), c.step) << c.medals << " medals";

    // The same struct is used the other way round here: `medals` holds a step and `step` the
    // medals expected for it. Steps count from 1, so step 2 reads the second row, 30; zero,
    // negative steps and steps past the last row give 0.
    const Case medals[] = {{-1, 0}, {0, 0}, {1, 10}, {2, 30}, {4, 100}, {5, 0}};
    for (const Case& c : medals)
        EXPECT_EQ(CorpsUtil::GetMedalByStep(c.medals), c.step) << "step " << c.medals;
}

TEST_F(CorpsUtilTest, ThresholdsAreReadInTableOrderNotSorted)
{
    // A sheet listing 30 before 10: the walk stops at the first threshold above the count.
    SetSteps({30, 10});
    // 20 is below the first row's 30, so the walk ends there although the later 10 would be
    // reached. With 30, both rows are passed and the step is 2.
    EXPECT_EQ(CorpsUtil::GetCorpsRewardBoxStepInfo(20), 0);
    EXPECT_EQ(CorpsUtil::GetCorpsRewardBoxStepInfo(30), 2);
    EXPECT_EQ(CorpsUtil::GetMedalByStep(1), 30);
}

TEST_F(CorpsUtilTest, WithoutRowsNoStepIsReached)
{
    // An empty table must give zeros rather than read a row that is not there.
    SetSteps({});
    EXPECT_EQ(CorpsUtil::GetCorpsRewardBoxStepInfo(1000), 0);
    EXPECT_EQ(CorpsUtil::GetMedalByStep(1), 0);
}

TEST_F(CorpsUtilTest, StepMarksAreClonedAlongTheGaugeWithTheirStepAndMedals)
{
    Nimbra::NimbraDatayard& node = Gauge(200);
    const auto marks = CorpsUtil::InitStepLineTemplates(node, 45);
    // The result is empty when no mark was found and holds the clones otherwise, so it is tested
    // before its size.
    ASSERT_TRUE(marks.has_value());
    ASSERT_EQ(marks->size(), 4u);
    EXPECT_FALSE(mark->ActiveSelf()) << "the mark itself is hidden";
    // Positions run from the middle of the gauge, so a width of 200 spans -100 to 100. The second
    // mark lies at -100 + 200 * 30 / 100 = -40.
    const float xs[] = {-80, -40, 20, 100};  // 10/100, 30/100, 60/100, 100/100 of 200, from -100
    const int32_t targets[] = {10, 30, 60, 100};
    for (std::size_t i = 0; i < marks->size(); ++i) {
        const Nimbra::NimbraDatayard& clone = *(*marks)[i];
        EXPECT_EQ(IntAt(clone, "Step"), static_cast<int32_t>(i + 1));
        EXPECT_EQ(IntAt(clone, "TargetMedalCount"), targets[i]);
        EXPECT_TRUE(clone.Owner().ActiveSelf());
        // Clones are placed beside the hidden mark under the same bar, which keeps their positions
        // in the gauge's own coordinates.
        EXPECT_EQ(clone.Owner().Parent(), mark->Parent());
        EXPECT_FLOAT_EQ(clone.Owner().GetTransform().LocalPosition().x, xs[i]) << "step " << i + 1;
        EXPECT_FLOAT_EQ(clone.Owner().GetTransform().LocalPosition().y, 7) << "other coordinates stay";
    }
}

TEST_F(CorpsUtilTest, WithoutAStepMarkThereAreNoMarks)
{
    // The bar is there and has a width; the missing mark alone makes the result empty.
    EXPECT_FALSE(CorpsUtil::InitStepLineTemplates(Gauge(200, false), 45).has_value());
}

TEST_F(CorpsUtilTest, ALastThresholdOfZeroPutsTheMarksAtTheFullEnd)
{
    // The last threshold is what positions are divided by, so a table ending in 0 needs its own
    // answer: the mark goes to the right end, x = 100 on a gauge of width 200.
    SetSteps({0});
    const auto marks = CorpsUtil::InitStepLineTemplates(Gauge(200), 0);
    ASSERT_TRUE(marks.has_value());
    ASSERT_EQ(marks->size(), 1u);
    EXPECT_FLOAT_EQ((*marks)[0]->Owner().GetTransform().LocalPosition().x, 100);
}

TEST_F(CorpsUtilTest, BadgeNamesHaveAtLeastTwoDigits)
{
    // Shorter numbers are filled up with a zero and longer ones are not cut: 5 gives "05", 123
    // stays "123".
    const std::pair<int32_t, const char*> cases[] = {
        {0, "CorpsSymbol_00"}, {5, "CorpsSymbol_05"}, {12, "CorpsSymbol_12"}, {123, "CorpsSymbol_123"}};
    for (const auto& [badge, name] : cases)
        EXPECT_EQ(CorpsUtil::GetBadgeImage(badge), name);
}

TEST_F(CorpsUtilTest, BoxLevelsFollowTheFirstRowsCorpsThresholdsWithTheirProgress)
{
    // The first and last rows get different corps thresholds, so a result shows which of the two
    // was read.
    SetSteps({10, 30, 60, 100}, {10, 30, 60, 100}, {20, 50, 90, 150});
    struct Case
    {
        int32_t total;
        int32_t level;
        int32_t need;     // the span of the level in progress
        int32_t current;  // the medals into it
    };
    // For a total of 45 the thresholds 10 and 30 are reached, giving level 2; the next is 60, so
    // the span is 60 - 30 = 30 with 45 - 30 = 15 medals into it. At 100 the last span shows as
    // full, 40 of 40. Beyond it, as with 500, the span stays 40 and the progress is 0.
    const Case cases[] = {
        {0, 0, 10, 0},   {9, 0, 10, 9},    {10, 1, 20, 0},  {45, 2, 30, 15},
        {59, 2, 30, 29}, {100, 4, 40, 40}, {500, 4, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(CorpsUtil::GetCorpsRewardBoxLevelInfo(c.total), c.level);
        // Starting at -1, a value no case expects, proves that both outputs are written even when
        // the level is 0.
        int32_t need = -1;
        int32_t current = -1;
        EXPECT_EQ(CorpsUtil::GetCorpsRewardBoxLevelInfo(c.total, need, current), c.level);
        EXPECT_EQ(need, c.need);
        EXPECT_EQ(current, c.current);
    }
    // The medals of a level come from the last row.
    const std::pair<int32_t, int32_t> levels[] = {{-1, 0}, {0, 0}, {1, 20}, {4, 150}, {5, 0}};
    for (const auto& [level, medals] : levels)
        EXPECT_EQ(CorpsUtil::GetMedalByLevel(level), medals) << "level " << level;
    // Steps still read the row keys, so the last step is 100 here, not the last level's 150.
    EXPECT_EQ(CorpsUtil::GetMedalByStep(CorpsUtil::StepCount()), 100);
}

TEST_F(CorpsUtilTest, LevelMarksAreClonedAlongTheLevelGaugeWithoutValues)
{
    // Three levels over two steps: the number of clones shows that the marks follow the first
    // row's corps thresholds and not the rows.
    SetSteps({10, 30}, {25, 50, 100});
    Nimbra::NimbraDatayard& node = Gauge(100, true, "Level");
    CorpsUtil::InitLevelLineTemplates(node);
    EXPECT_FALSE(mark->ActiveSelf());
    std::vector<float> xs;
    const Host::SceneObject& bar = *mark->Parent();
    // This helper returns no list, so the clones are collected from the bar's children, leaving
    // out the hidden mark, which stays among them.
    for (int32_t i = 0; i < bar.ChildCount(); ++i)
        if (Host::SceneObject& child = bar.GetChild(i); &child != mark) {
            EXPECT_TRUE(child.ActiveSelf());
            xs.push_back(child.GetTransform().LocalPosition().x);
        }
    // On a width of 100 the marks run from -50 to 50: 25 of 100 lies at -50 + 25 = -25, 50 in the
    // middle, and 100 at the end.
    EXPECT_EQ(xs, (std::vector<float>{-25, 0, 50}));
    // Without a "Level" mark nothing happens.
    CorpsUtil::InitLevelLineTemplates(Gauge(100, false, "Level"));
}

TEST_F(CorpsUtilTest, RegionFactionRoleAndJoinTypeTexts)
{
    // The texts are compared as the player reads them, so the project's string table has to be
    // loaded first.
    ASSERT_TRUE(UseProjectStrings());
    auto region = std::make_shared<Torka::CorpsRegionData>();
    region->regionList = "EU";
    region->stringId = "Corps.Region.Europe";
    // A region name takes two lookups, from the region's row to its string id and from there to
    // the text. An empty id or one without a row ends at the first and gives an empty name.
    Torka::GetGameData()->CorpsRegionData["EU"] = region;
    EXPECT_EQ(CorpsUtil::GetRegionName("EU"), "Europe");
    EXPECT_EQ(CorpsUtil::GetRegionName(""), "");
    EXPECT_EQ(CorpsUtil::GetRegionName("MARS"), "");
    EXPECT_EQ(CorpsUtil::GetCorpsFaction(Torka::Faction::GE), "German Army");
    EXPECT_EQ(CorpsUtil::GetCorpsFaction(Torka::Faction::none), "No faction");
    EXPECT_EQ(CorpsUtil::GetRoleName(Torka::CorpsMemberRole::coLeader), "Co-leader");
    EXPECT_EQ(CorpsUtil::GetJoinTypeName(Torka::CorpsJoinType::inviteOnly), "Invite only");
}

TEST_F(CorpsUtilTest, ErrorCodesShowTheirNoticeOnlyWhereTheyHaveOne)
{
    using Torka::CorpsErrorPlace;
    using Torka::E_Corps;
    // One row for each pairing of error and place, since the same code may have a notice in one
    // place and fall back to the generic error in another.
    struct Case
    {
        E_Corps error;
        CorpsErrorPlace place;
        const char* key;  // empty: the generic error
    };
    // Not enough gold has its own text when creating a corps but none when joining, and NotFound
    // tells of a missing membership just for a card request. The two card request refusals share
    // one text.
    const Case cases[] = {
        {E_Corps::NotEnoughGold, CorpsErrorPlace::Create, "System.Message.NotEnoughGold"},
        {E_Corps::NotEnoughGold, CorpsErrorPlace::Join, ""},
        {E_Corps::AlreadyHaveCorps, CorpsErrorPlace::Create, "Corps.Error.AlreadyHaveCorps"},
        {E_Corps::AlreadyHaveCorps, CorpsErrorPlace::Join, "Corps.Error.AlreadyHaveCorps"},
        {E_Corps::QuitNotEmpty, CorpsErrorPlace::Leave, "Corps.Error.CantOutCommander"},
        {E_Corps::MemberFull, CorpsErrorPlace::Join, "Corps.Error.MemberFull"},
        {E_Corps::ClosedCorps, CorpsErrorPlace::Join, "Corps.Error.ClosedCorps"},
        {E_Corps::ScoreLimit, CorpsErrorPlace::Join, "Corps.Error.ScoreLimit"},
        {E_Corps::BannedCorps, CorpsErrorPlace::Join, "Corps.Error.BanCorps"},
        {E_Corps::ExitRejoin, CorpsErrorPlace::Join, "Corps.Error.ExitRejoin"},
        {E_Corps::NotFound, CorpsErrorPlace::CardRequest, "Corps.Error.NotCorpsMember"},
        {E_Corps::NotFound, CorpsErrorPlace::Other, ""},
        {E_Corps::CantRequestEliteCard, CorpsErrorPlace::CardRequest, "Corps.Text.CardTakeCoolTime"},
        {E_Corps::RequestCardCooltime, CorpsErrorPlace::CardRequest, "Corps.Text.CardTakeCoolTime"},
        {E_Corps::KickCooltime, CorpsErrorPlace::Other, ""},
        {E_Corps::UnableToJoinLevel, CorpsErrorPlace::Join, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CorpsUtil::GetErrorNoticeKey(c.error, c.place), c.key)
            << static_cast<int32_t>(c.error) << " at " << static_cast<int>(c.place);

    ASSERT_TRUE(UseProjectStrings());
    CorpsUtil::ShowError(E_Corps::MemberFull, CorpsErrorPlace::Join);
    CorpsUtil::ShowError(E_Corps::Invalid, CorpsErrorPlace::Join);
    CorpsUtil::ShowError(E_Corps::None, CorpsErrorPlace::Join);
    // The recorded calls are counted as a whole, so nothing before the three ShowError calls in
    // this test may show a notice.
    const auto& calls = Torka::LobbyShell::Calls();
    ASSERT_EQ(calls.size(), 2u) << "None shows nothing";
    EXPECT_EQ(calls[0], "ShowNotify: The corps is full. [fail]");
    // Only the start is compared: what matters is that an error without a notice of its own goes
    // to the generic one.
    EXPECT_TRUE(calls[1].starts_with("ShowGenericError: ")) << calls[1];
}

TEST_F(CorpsUtilTest, TheCacheKeepsRecordsWholeAndAnswersUnknownIdsWithAFreshPlaceholder)
{
    // An empty id means no corps and gives null, whereas an unknown id gives a placeholder that
    // can be shown.
    EXPECT_EQ(Torka::CorpsCache::Get(""), nullptr);

    const auto unknown = Torka::CorpsCache::Get("1UNKNOWN");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->Id, "1UNKNOWN");
    EXPECT_EQ(unknown->Name, "Unknown");
    EXPECT_EQ(unknown->BadgeId, 0);
    EXPECT_EQ(unknown->MemberCount, 1);
    EXPECT_EQ(unknown->LeaderId, "");
    EXPECT_EQ(unknown->AverageSkillScore, 0);
    EXPECT_NE(Torka::CorpsCache::Get("1UNKNOWN"), unknown) << "a fresh placeholder each time";
    // Find and Get differ here: Find answers null for an unknown id, so it is the way to tell a
    // cached corps from a placeholder.
    EXPECT_EQ(Torka::CorpsCache::Find("1UNKNOWN"), nullptr) << "never stored";
    Torka::CorpsCache::UpdateScore("1UNKNOWN", 900);
    EXPECT_EQ(Torka::CorpsCache::Find("1UNKNOWN"), nullptr) << "an unknown id's score is ignored";

    Torka::CorpsBasicInfo known;
    known.Id = "1CACHED";
    known.Name = "Iron Wolves";
    known.BadgeId = 7;
    known.MemberCount = 12;
    // The record goes in before its score, since a score for an id that is not cached is dropped.
    Torka::CorpsCache::Update({known});
    Torka::CorpsCache::UpdateScore("1CACHED", 1500);
    EXPECT_EQ(Torka::CorpsCache::Get("1CACHED")->Name, "Iron Wolves");
    EXPECT_EQ(Torka::CorpsCache::Get("1CACHED")->AverageSkillScore, 1500);

    // A core record replaces the record whole, keeping the score the cache knows.
    Torka::CorpsCoreInfo core;
    core.Id = "1CACHED";
    core.Name = "Steel Wolves";
    core.BadgeId = 9;
    core.LeaderId = "LEADER0001";
    Torka::CorpsCache::Update(core);
    // Read again after the update, because the record as a whole was replaced.
    const auto changed = Torka::CorpsCache::Get("1CACHED");
    EXPECT_EQ(changed->Name, "Steel Wolves");
    EXPECT_EQ(changed->BadgeId, 9);
    EXPECT_EQ(changed->LeaderId, "LEADER0001");
    // The core record set no score; the 1500 is the one given through UpdateScore earlier.
    EXPECT_EQ(changed->AverageSkillScore, 1500);
}

TEST_F(CorpsUtilTest, AdjustButtonsStepOnceOrRepeatWhileHeld)
{
    std::vector<bool> steps;
    // The action turns a button's side name into a direction: "Left" steps with true for reverse,
    // "Right" with false, and a name it does not know, such as "Up", does nothing. A name ending
    // in "Loop" asks for a repeat while held.
    const auto action =
        CorpsUtil::GetAdjustButtonAction([&steps](bool reverse) { steps.push_back(reverse); });
    action("Left");
    action("Right");
    action("Up");
    EXPECT_EQ(steps, (std::vector<bool>{true, false}));
    steps.clear();
    action("RightLoop");
    Frames(10, 0.05f);
    EXPECT_TRUE(steps.empty()) << "without a lobby there is nothing to hold on";

    // Held on a host: at once, then after 0.35, 0.28, 0.21, 0.14 and 0.1 s until the release.
    Host::SceneObject& host = world->GetScene().CreateObject("Host");
    Host::Component& component = host.AddComponent<Nimbra::NimbraTag>();
    std::vector<double> times;
    double now = 0;
    // The touch has to be down before the hold starts, since the hold goes on only as long as it
    // finds the touch pressed.
    Host::TouchInput::Press(1, 1);
    CorpsUtil::ButtonHold(&component, false, [&](bool reverse) {
        EXPECT_FALSE(reverse);
        times.push_back(now);
    });
    // 130 frames of 0.01 s make 1.3 s. The six waits checked below add up to 1.18 s, so at least
    // seven steps fit in.
    for (int i = 0; i < 130; ++i) {
        Frames(1, 0.01f);
        // The clock moves after the frame, so a step carries the time at which its frame began;
        // the first one is stamped 0.
        now += 0.01;
    }
    Host::TouchInput::Release(1, 1);
    const std::size_t held = times.size();
    Frames(50, 0.01f);
    // The count at the release is compared with the count half a second later, far longer than a
    // wait of 0.1 s, so a repeat that went on would be noticed.
    EXPECT_LE(times.size(), held + 1) << "the release ends the repeat at its next test";
    const double waits[] = {0.35, 0.28, 0.21, 0.14, 0.1, 0.1};
    ASSERT_GE(times.size(), std::size(waits) + 1);
    EXPECT_LE(times[0], 0.011) << "the first step is at once";
    // Each gap is compared with its own wait, and the last two are both 0.1 s, which shows that
    // the waits stop getting shorter. The tolerance covers rounding up to a whole frame.
    for (std::size_t i = 0; i < std::size(waits); ++i)
        EXPECT_NEAR(times[i + 1] - times[i], waits[i], 0.015) << "wait " << i + 1;

    // A new hold stops the running one.
    std::vector<int> which;
    Host::TouchInput::Press(1, 1);
    CorpsUtil::ButtonHold(&component, true, [&](bool) { which.push_back(1); });
    // Both holds use the same component, which is how the second one finds and replaces the first.
    CorpsUtil::ButtonHold(&component, true, [&](bool) { which.push_back(2); });
    Frames(60, 0.01f);
    Host::TouchInput::Release(1, 1);
    EXPECT_EQ(std::count(which.begin(), which.end(), 2),
              static_cast<std::ptrdiff_t>(which.size()) - std::count(which.begin(), which.end(), 1));
    EXPECT_LE(std::count(which.begin(), which.end(), 1), 1) << "the first hold stepped at most at once";
    // A hold notices the release at its next test, so these frames let it end while `which`,
    // captured by reference, still exists. After 0.6 s that test is due at about 0.63 s, well
    // within the extra 0.1 s.
    Frames(10, 0.01f);
}

}  // namespace
}  // namespace TorkaTest
