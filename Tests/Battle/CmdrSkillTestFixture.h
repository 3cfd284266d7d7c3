// The card battle with commander skills: each test lists the skill rows of the blue player's deck, the
// machine is started with them, and a renderer records the strikes, notices, aims and points. Two
// splash weapons W_A and W_B (0.5 s between shots) serve the strikes.
#pragma once

#include "CardTestFixture.h"

#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/CmdrSkillInst.h"

#include <fmt/format.h>

namespace Torka::Test {

class SkillRenderer : public CardRenderer
{
public:
    void OnActorAttackSplash(ActorComp* attacker, const DVector2& targetPos, WeaponInst* weapon, fixangle,
                             const DVector2&, fixangle, fixangle) override
    {
        events.push_back(fmt::format("Splash {} {} {} {}", attacker->BM().CurrentTick(), weapon->data->id,
                                     targetPos.X.RawValue() / 65536.0, targetPos.Y.RawValue() / 65536.0));
    }
    void OnCmdrSkillVFX(BattlePlayer* player, CmdrSkillInst*, const DVector2&, fixangle) override
    {
        events.push_back(fmt::format("Aim {}", player->BM().CurrentTick()));
    }
    void OnPointAcquired(ActorComp*, CostType type, int32_t delta) override
    {
        events.push_back(fmt::format("Point {} {}", OstrelLib::LEnum<CostType>::ToString(type), delta));
        if (onPoint)
            onPoint();
    }
    void OnCmdrSkillUsed(BattlePlayer*, CmdrSkillInst* skill, const DVector2&, fixangle) override
    {
        events.push_back("SkillUsed " + skill->Id());
    }
    std::function<void()> onPoint;
};

class CmdrSkillTest : public CardTest
{
public:
    using CardTest::Alice;
    using CardTest::bm;
    using CardTest::Deck;
    using CardTest::Queue;
    using CardTest::sheet;
    SkillRenderer skillRenderer;

    CmdrSkillTest()
    {
        for (const char* id : {"W_A", "W_B"}) {
            auto weapon = AddWeapon(*sheet, id);
            weapon->splashRange = {1.0f};
            weapon->splashAtkRate = {1.0f};
            weapon->atkSpeed = 0.5f;
        }
    }

    // A skill row of the blue commander.
    std::shared_ptr<CmdrSkillData> Row(const std::string& id, CmdrSkillType type, CmdrSkillKind kind,
                                       CmdrActionType action = CmdrActionType::NONE)
    {
        auto row = std::make_shared<CmdrSkillData>();
        row->id = id;
        row->category = "USCmdr";
        row->skillType = type;
        row->kind = kind;
        row->actionType = action;
        sheet->CmdrSkillData[id] = row;
        return row;
    }

    // Starts the battle with the cards and the skill rows on Alice's deck (tutorial card order), with a CP
    // pool of `cp` of 5 points.
    void StartWith(const std::vector<std::string>& cards,
                   const std::vector<std::shared_ptr<CmdrSkillData>>& skills, int32_t cp = 5)
    {
        MatchInfoData mid = MakeMatch(*sheet);
        auto& deck = *mid.Players[0].DeckData;
        deck.Cards.clear();
        deck.CardLevels.clear();
        for (const auto& id : cards) {
            deck.Cards.push_back(sheet->CardData.at(id));
            deck.CardLevels.push_back(1);
        }
        deck.Skills = skills;
        sheet->ProcessDerivedFields();
        bm.SetMatchInfo(mid);
        bm.SetPlayStyle("normal");
        bm.SetTutorialMode(true);
        bm.SetRenderer(&skillRenderer);
        bm.StartBattle();
        *Skills().CP() = PointCooltime(cp, 5, OstrelLib::fixfloat(10));
        skillRenderer.events.clear();
    }

    BattleCmdrSkill& Skills() { return Alice().Skill(); }
    // A skill instance of the row for a player, outside the deck.
    std::unique_ptr<CmdrSkillInst> Make(const std::shared_ptr<CmdrSkillData>& row, int32_t player = 0)
    {
        return CmdrSkillInst::Create(&bm.GetPlayer(player)->Skill(), row);
    }
    std::vector<std::string> Events(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& e : skillRenderer.events)
            if (e.rfind(prefix, 0) == 0)
                out.push_back(e);
        return out;
    }
    void Tick(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
            bm.Tick(bm.CurrentTick() + 1, {});
    }
};

// A fresh battle of its own, for tests that need one per case.
template <class Fixture> struct World final : Fixture
{
    void TestBody() override {}
};

}  // namespace Torka::Test
