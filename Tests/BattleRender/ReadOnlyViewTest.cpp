// The presentation only reads the battle: a machine with the client renderer installed, its views built
// and stepped between ticks, reaches after every tick the state and generator of one with no renderer.
#include "Tests/Battle/BattleTestFixture.h"
#include "Tests/BattleRender/RenderFixture.h"

#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleStateDigest.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/UnitInstance.h"

#include <gtest/gtest.h>

namespace Torka::Test {
namespace {

class ReadOnlyViewTest : public RenderFixture
{
};

TEST_F(ReadOnlyViewTest, TheViewNeverChangesTheBattleOrDrawsFromItsGenerator)
{
    Write("CH/NotFound.json", R"({"name": "NotFound", "children": [{"name": "Bone_Top"}]})");
    View();
    auto sheet = MakeDatasheet();
    BattleMachine plain(sheet);
    BattleMachine viewed(sheet);
    plain.SetMatchInfo(MakeMatch(*sheet));
    viewed.SetMatchInfo(MakeMatch(*sheet));
    ClientBattleRenderer renderer(&viewed);
    viewed.SetRenderer(&renderer);
    renderer.SetPlayer(viewed.GetPlayer(1));
    plain.StartBattle();
    viewed.StartBattle();
    for (int32_t tick = 1; tick <= 300; ++tick) {
        plain.Tick(tick, {});
        viewed.Tick(tick, {});
        for (int frame = 0; frame < 2; ++frame)
            world.Frame(1.0f / 20.0f);
        ASSERT_EQ(BattleStateDigest(plain), BattleStateDigest(viewed)) << "tick " << tick;
        auto a = plain.Random();
        auto b = viewed.Random();
        ASSERT_EQ(a.RandUInt64(), b.RandUInt64()) << "tick " << tick;
    }
    EXPECT_FALSE(renderer.UnitInstances().empty());
    EXPECT_FALSE(renderer.ExceptionOccurred());
}

}  // namespace
}  // namespace Torka::Test
