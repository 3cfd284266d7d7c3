// The corps reward-box steps over fixture rows of the corps table: the step a member's medal count
// reaches, the medals of a step, and the step marks cloned along a medal gauge.
#include "UI/LobbyShellFixture.h"

#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Social/CorpsUtil.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <variant>

namespace TorkaTest {
namespace {

using Torka::CorpsUtil;

class CorpsUtilTest : public LobbyShellFixture
{
protected:
    void SetUp() override
    {
        LobbyShellFixture::SetUp();
        SetSteps({10, 30, 60, 100});
    }
    // Rows keyed by their member medal thresholds, in this order.
    static void SetSteps(std::initializer_list<int32_t> thresholds)
    {
        auto& table = Torka::GetGameData()->CorpsRewardBoxData;
        table.clear();
        for (int32_t threshold : thresholds) {
            auto row = std::make_shared<Torka::CorpsRewardBoxData>();
            row->userMedal = threshold;
            row->corpsMedal = {{0, "corps_bronze"}};
            table[threshold] = row;
        }
    }
    // A gauge of the given width with a "Step" mark under it, its node under the binding root.
    Nimbra::NimbraDatayard& Gauge(float width, bool withMark = true)
    {
        Host::SceneObject& object = world->GetScene().CreateObject("Gauge");
        Host::SceneObject& bar = world->GetScene().CreateObject("Bar");
        bar.SetParent(&object, false);
        bar.AddComponent<Nimbra::NimbraTag>().Name = "StepGauge";
        bar.AddComponent<Host::Sprite>().Width = width;
        if (withMark) {
            mark = &world->GetScene().CreateObject("Mark");
            mark->SetParent(&bar, false);
            mark->GetTransform().SetLocalPosition({0, 7, 0});
            mark->AddComponent<Nimbra::NimbraTag>().Name = "Step";
        }
        return Nimbra::NimbraDatayard::Install(object, Torka::NimbraRoot());
    }
    static int32_t IntAt(const Nimbra::NimbraDatayard& node, const char* key)
    {
        const Nimbra::NimbraValue value = node.Get(key);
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
    const Case steps[] = {{-5, 0}, {0, 0},  {9, 0},  {10, 1},  {11, 1},  {29, 1},  {30, 2},
                          {59, 2}, {60, 3}, {99, 3}, {100, 4}, {101, 4}, {5000, 4}};
    for (const Case& c : steps)
        EXPECT_EQ(CorpsUtil::GetCorpsRewardBoxStepInfo(c.medals), c.step) << c.medals << " medals";

    const Case medals[] = {{-1, 0}, {0, 0}, {1, 10}, {2, 30}, {4, 100}, {5, 0}};
    for (const Case& c : medals)
        EXPECT_EQ(CorpsUtil::GetMedalByStep(c.medals), c.step) << "step " << c.medals;
}

TEST_F(CorpsUtilTest, ThresholdsAreReadInTableOrderNotSorted)
{
    // A sheet listing 30 before 10: the walk stops at the first threshold above the count.
    SetSteps({30, 10});
    EXPECT_EQ(CorpsUtil::GetCorpsRewardBoxStepInfo(20), 0);
    EXPECT_EQ(CorpsUtil::GetCorpsRewardBoxStepInfo(30), 2);
    EXPECT_EQ(CorpsUtil::GetMedalByStep(1), 30);
}

TEST_F(CorpsUtilTest, WithoutRowsNoStepIsReached)
{
    SetSteps({});
    EXPECT_EQ(CorpsUtil::GetCorpsRewardBoxStepInfo(1000), 0);
    EXPECT_EQ(CorpsUtil::GetMedalByStep(1), 0);
}

TEST_F(CorpsUtilTest, StepMarksAreClonedAlongTheGaugeWithTheirStepAndMedals)
{
    Nimbra::NimbraDatayard& node = Gauge(200);
    const auto marks = CorpsUtil::InitStepLineTemplates(node, 45);
    ASSERT_TRUE(marks.has_value());
    ASSERT_EQ(marks->size(), 4u);
    EXPECT_FALSE(mark->ActiveSelf()) << "the mark itself is hidden";
    const float xs[] = {-80, -40, 20, 100};  // 10/100, 30/100, 60/100, 100/100 of 200, from -100
    const int32_t targets[] = {10, 30, 60, 100};
    for (std::size_t i = 0; i < marks->size(); ++i) {
        const Nimbra::NimbraDatayard& clone = *(*marks)[i];
        EXPECT_EQ(IntAt(clone, "Step"), static_cast<int32_t>(i + 1));
        EXPECT_EQ(IntAt(clone, "TargetMedalCount"), targets[i]);
        EXPECT_TRUE(clone.Owner().ActiveSelf());
        EXPECT_EQ(clone.Owner().Parent(), mark->Parent());
        EXPECT_FLOAT_EQ(clone.Owner().GetTransform().LocalPosition().x, xs[i]) << "step " << i + 1;
        EXPECT_FLOAT_EQ(clone.Owner().GetTransform().LocalPosition().y, 7) << "other coordinates stay";
    }
}

TEST_F(CorpsUtilTest, WithoutAStepMarkThereAreNoMarks)
{
    EXPECT_FALSE(CorpsUtil::InitStepLineTemplates(Gauge(200, false), 45).has_value());
}

TEST_F(CorpsUtilTest, ALastThresholdOfZeroPutsTheMarksAtTheFullEnd)
{
    SetSteps({0});
    const auto marks = CorpsUtil::InitStepLineTemplates(Gauge(200), 0);
    ASSERT_TRUE(marks.has_value());
    ASSERT_EQ(marks->size(), 1u);
    EXPECT_FLOAT_EQ((*marks)[0]->Owner().GetTransform().LocalPosition().x, 100);
}

}  // namespace
}  // namespace TorkaTest
