#include "CmdrSkillTestFixture.h"

#include "Scripts/Battle/CmdrSkillPassive.h"
#include "Scripts/Share/ArcadePlayerData.h"

#include <gtest/gtest.h>

namespace Torka::Test {
namespace {

using OstrelLib::fixfloat;

// A ground strike of W_A that costs 3 CP and cools for 4 s.
class SkillSetTest : public CmdrSkillTest
{
public:
    std::shared_ptr<CmdrSkillData> Strike(int32_t cpCost = 3)
    {
        auto row = Row("Strike", CmdrSkillType::weaponAttack, CmdrSkillKind::active, CmdrActionType::ground);
        row->cpCost = cpCost;
        row->coolTime = 4.0f;
        row->value3 = "W_A";
        return row;
    }
    bool Use(int32_t slot = 0)
    {
        return Skills().UseSkill(slot, At(0, 5), OstrelLib::fixangle(), nullptr, nullptr);
    }
};

TEST_F(SkillSetTest, ACostEqualToTheCpOnHandIsPaidLeavingNone)
{
    StartWith({"C_Tank"}, {Strike()}, 3);
    ASSERT_TRUE(Use());
    EXPECT_EQ(Skills().CP()->Point(), 0);
    EXPECT_EQ(Skills().LastUsedSkill(), sheet->CmdrSkillData.at("Strike").get());
    EXPECT_EQ(Skills().LastSkillUseTick(), bm.CurrentTick());
    EXPECT_EQ(Events("SkillUsed"), std::vector<std::string>{"SkillUsed Strike"});
}

// Each refusal gives its notice and pays nothing: CP, the skill's point and the last use stay.
TEST_F(SkillSetTest, RefusalsGiveTheirNoticeAndPayNothing)
{
    const struct
    {
        const char* why;
        int32_t cp;
        std::function<void(World<SkillSetTest>&)> setUp;
        const char* notice;
    } cases[] = {
        {"too little CP", 2, [](World<SkillSetTest>&) {}, "Notify Alice NotEnoughCP"},
        {"blocked", 5, [](World<SkillSetTest>& t) { t.Skills().Block(fixfloat(5)); },
         "Notify Alice SkillBlocked"},
        {"cooling", 5, [](World<SkillSetTest>& t) { t.Skills().GetActiveSkill(0)->Cooldown().AddPoint(-1); },
         "Notify Alice SkillCooltime"},
    };
    for (const auto& c : cases) {
        World<SkillSetTest> t;
        t.StartWith({"C_Tank"}, {t.Strike()}, c.cp);
        c.setUp(t);
        EXPECT_FALSE(t.Use()) << c.why;
        EXPECT_EQ(t.Skills().CP()->Point(), c.cp) << c.why;
        EXPECT_EQ(t.Events("Notify"), std::vector<std::string>{c.notice}) << c.why;
        EXPECT_EQ(t.Events("Splash"), std::vector<std::string>{}) << c.why;
        EXPECT_EQ(t.Skills().LastSkillUseTick(), -1) << c.why;
    }
}

// With coolTime 0 the skill's point is back in the tick of its use (commands run before the players'
// ticks): only the global cool-down of 1 s holds it, for 11 ticks.
TEST_F(SkillSetTest, AQuickSkillWaitsOnlyForTheGlobalCooldown)
{
    sheet->BattlePlayStyle.at("normal")->cmdrSkillCooltime = 1.0f;
    auto strike = Strike(1);
    strike->coolTime = 0.0f;
    StartWith({"C_Tank"}, {strike});
    ASSERT_TRUE(Use());
    Tick(1);
    EXPECT_FALSE(Skills().GetActiveSkill(0)->IsCoolRemain());
    EXPECT_FALSE(Use());
    EXPECT_EQ(Events("Notify"), std::vector<std::string>{"Notify Alice SkillCooltime"});
    Tick(10);
    EXPECT_TRUE(Use());
    EXPECT_EQ(Skills().CP()->Point(), 3);
}

TEST_F(SkillSetTest, BlockAndCostUpKeepTheLongerTimeAndItsCost)
{
    StartWith({"C_Tank"}, {Strike(2)});
    BattleCmdrSkill& s = Skills();
    s.Block(fixfloat(5));
    s.Block(fixfloat(3));
    EXPECT_EQ(s.Blocked().Remain(), fixfloat(5));
    Tick(20);  // 5 s less 20 ticks of raw 6553
    s.Block(fixfloat(5));
    EXPECT_EQ(s.Blocked().Remain(), fixfloat(5));
    EXPECT_EQ(s.Blocked().Duration(), fixfloat(5));

    s.AddCost(fixfloat(5), 2);
    s.AddCost(fixfloat(3), 1);
    EXPECT_TRUE(s.CostAdded());
    EXPECT_EQ(s.GetActiveSkill(0)->GetCpCost(), 4);
    s.AddCost(fixfloat(6), 9);
    EXPECT_EQ(s.GetActiveSkill(0)->GetCpCost(), 5);  // never beyond the CP maximum
}

// Two deployUnitDeath skills: the first takes infantry, the second every type; kinds sort by number,
// the same kind keeps deck order.
TEST_F(SkillSetTest, FindSkillTakesTheFirstInDeckOrderWhoseTypesMatch)
{
    auto infantry = Row("DeathInf", CmdrSkillType::deployUnitDeath, CmdrSkillKind::passive);
    infantry->target = UnitTypeBits::infantry;
    auto any = Row("DeathAny", CmdrSkillType::deployUnitDeath, CmdrSkillKind::passive);
    auto strike = Strike();
    StartWith({"C_Tank"}, {infantry, strike, any});
    EXPECT_EQ(Skills().FindSkill(CmdrSkillType::deployUnitDeath, UnitType::infantry)->Id(), "DeathInf");
    EXPECT_EQ(Skills().FindSkill(CmdrSkillType::deployUnitDeath, UnitType::heavy)->Id(), "DeathAny");
    EXPECT_EQ(Skills().FindSkill(CmdrSkillType::deployUnitDeath)->Id(), "DeathInf");
    EXPECT_EQ(Skills().FindSkill(CmdrSkillType::deployUnitMp), nullptr);
    std::vector<std::string> order;
    for (int i = 0; i < Skills().Skills().Count(); ++i)
        order.push_back(Skills().Skills().GetValueAt(i)->Id());
    EXPECT_EQ(order, (std::vector<std::string>{"Strike", "DeathInf", "DeathAny"}));
    EXPECT_EQ(Skills().GetActiveSkills().size(), 1u);
    EXPECT_EQ(Skills().GetDeckIndex("Strike"), 0);
}

// In the tank-ace mode the skills come from the arcade data and the battle's own table, and no hook
// finds them.
TEST_F(SkillSetTest, InTheTankAceModeNoHookReachesASkill)
{
    auto mp = Row("MpSpawn", CmdrSkillType::deployUnitMp, CmdrSkillKind::passive);
    mp->value1 = 1.0f;
    mp->value3 = "US_Rifle";
    auto arcade = std::make_shared<ArcadePlayerData>();
    arcade->skillId = {"MpSpawn", "Missing", "Strike"};
    Strike();
    bm.SetDozadiRidMode(arcade);
    StartWith({"C_Tank"}, {mp});
    ASSERT_NE(Skills().GetDozadiRidSkill(0), nullptr);
    EXPECT_EQ(Skills().GetDozadiRidSkill(0)->Id(), "MpSpawn");
    EXPECT_EQ(Skills().GetDozadiRidSkill(1), nullptr);  // a missing id is skipped; only two are read
    EXPECT_EQ(Skills().Skills().Count(), 0);
    Skills().SpawnOnMp(5);
    EXPECT_TRUE(Queue().empty());
}

// cpToMp refunds the CP while the used skill still holds its cooldown point.
TEST_F(SkillSetTest, TheCostTurnsIntoMpBeforeTheCooldownPointIsTaken)
{
    auto refund = Row("Refund", CmdrSkillType::cpToMp, CmdrSkillKind::passive);
    refund->value1 = 0.5f;
    StartWith({"C_Tank"}, {Strike(2), refund});
    int32_t pointAtRefund = -1;
    skillRenderer.onPoint = [&] { pointAtRefund = Skills().GetActiveSkill(0)->Cooldown().Point(); };
    const int32_t mp = Deck().MP().Point();
    ASSERT_TRUE(Use());
    EXPECT_EQ(Deck().MP().Point(), mp + 1);
    EXPECT_EQ(pointAtRefund, 1);
    EXPECT_EQ(Skills().GetActiveSkill(0)->Cooldown().Point(), 0);
}

// Set-up names what is missing instead of reaching through a null.
TEST_F(SkillSetTest, AMissingCostRowOrMappedSkillIsAClearErrorAtSetUp)
{
    {
        World<SkillSetTest> t;
        t.sheet->BattlePlayStyle.at("normal")->costId = "nowhere";
        try {
            t.StartWith({"C_Tank"}, {t.Strike()});
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("\"nowhere\""), std::string::npos) << e.what();
        }
    }
    World<SkillSetTest> t;
    t.sheet->BattlePlayStyle.at("normal")->skillMapping = "Strike -> Gone";
    try {
        t.StartWith({"C_Tank"}, {t.Strike()});
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("maps to \"Gone\""), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace Torka::Test
