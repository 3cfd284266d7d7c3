// A battle world for the effect tests: the battle machine's small datasheet with effect rows added per
// test, a bare actor of the blue player to carry effects, and a renderer that records the effect
// notifications in order.
#pragma once

#include "../BattleTestFixture.h"

#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/BareboneActor.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Torka::Test {

class EffectRenderer : public RecordingRenderer
{
public:
    void OnActorEffectAttach(ActorComp*, EffectInst* effect) override { Record("Attach", effect); }
    void OnActorEffectDetach(ActorComp*, EffectInst* effect) override { Record("Detach", effect); }
    void OnActorEffectApply(ActorComp*, EffectInst* effect) override { Record("Apply", effect); }
    void OnActorComaState(ActorComp*, EffectInst* effect) override { Record("Coma", effect); }

private:
    void Record(const char* what, EffectInst* effect)
    {
        events.push_back(std::string(what) + " " + effect->Data().id);
    }
};

// An effect row; value2 entries given as texts (none for a null entry).
struct EffectRow
{
    std::string id{};
    EffectType type = EffectType::moveSpeed;
    EffectMethod method = EffectMethod::add;
    std::vector<float> value{};
    std::vector<std::optional<std::string>> value2{};
    std::string value3{};
    float duration = 0;
    std::string chainEffect{};
    UnitTypeBits target = UnitTypeBits::none;
    TargetPlayer targetPlayer = TargetPlayer::me;
    EffectConditionType condition = EffectConditionType::none;
    std::string conditionValue{};
};

// The data row of an effect row.
inline std::shared_ptr<EffectData> MakeEffectData(const EffectRow& row)
{
    auto data = std::make_shared<EffectData>();
    data->id = row.id;
    data->type = row.type;
    data->method = row.method;
    data->value = row.value;
    data->value2 = row.value2;
    data->value3 = row.value3;
    data->duration = row.duration;
    data->chainEffect = row.chainEffect;
    data->target = row.target;
    data->targetPlayer = row.targetPlayer;
    data->condition = row.condition;
    data->conditionValue = row.conditionValue;
    return data;
}

// Adds the row to the sheet under a fresh id ("E<n>_<kind>", n counting the sheet's effect rows); its id.
inline std::string AddEffectRow(BattleDatasheet& sheet, EffectRow row)
{
    row.id =
        fmt::format("E{}_{}", sheet.EffectData.size() + 1, OstrelLib::LEnum<EffectType>::ToString(row.type));
    sheet.EffectData[row.id] = MakeEffectData(row);
    return row.id;
}

class EffectTest : public ::testing::Test
{
protected:
    std::shared_ptr<BattleDatasheet> sheet = MakeDatasheet();
    BattleMachine bm{sheet};
    EffectRenderer renderer;
    std::unique_ptr<BareboneActor> bare;

    void SetUp() override
    {
        bm.SetMatchInfo(MakeMatch(*sheet));
        bm.SetRenderer(&renderer);
        NewActor();
    }

    // A fresh effect carrier: a bare actor of the blue player's US_Rifle at level 1.
    void NewActor()
    {
        bare = std::make_unique<BareboneActor>(bm.GetPlayer(0), nullptr, sheet->UnitData.at("US_Rifle").get(),
                                               1);
        renderer.events.clear();
    }

    const EffectData& Row(const EffectRow& row)
    {
        auto data = MakeEffectData(row);
        sheet->EffectData[row.id] = data;
        return *data;
    }

    EffectComp& Effects() const { return *bare->EffectComp(); }
    ActorComp& Actor() const { return *bare->Actor(); }
    void Add(const std::string& id, EffectParam param = EffectParam()) { Effects().AddEffect(id, param); }
    void TickEffects(int32_t ticks)
    {
        for (int32_t i = 0; i < ticks; ++i)
            bare->Tick();
    }
    std::vector<std::string> AttachedIds() const
    {
        std::vector<std::string> ids;
        for (const auto& [id, inst] : Effects().EffectDic())
            ids.push_back(id);
        return ids;
    }
};

}  // namespace Torka::Test
