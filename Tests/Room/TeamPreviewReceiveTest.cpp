// The ally's aim of a 2v2 battle as the battle room receives it: handed to the HUD with its unit and
// entrance resolved, an index naming nothing giving none, a cut or malformed message or one from no ally
// dropped and counted.
#include "Room/BattleRoomFixture.h"

#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/LBufferStreamExt.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Torka::Test {
namespace {

class TeamPreviewReceiveTest : public BattleRoomFixture
{
protected:
    // Players 0 and 1 are blue, 2 and 3 red; the room plays player 0.
    const char* MatchFile() const override { return "team_match.json"; }
    // The relayed report: the sender, command and entrance, unit index, position and direction.
    static std::vector<uint8_t> Body(int32_t cmd, int32_t entrance, int32_t unit, int32_t sender = 1)
    {
        std::vector<uint8_t> bytes(8);
        OstrelLib::LBufferStream w(bytes);
        w.WriteUInt8(static_cast<uint8_t>(sender));
        w.WriteUInt8(static_cast<uint8_t>((cmd << 4) | (entrance & 15)));
        w.WriteInt16(static_cast<int16_t>(unit));
        LBufferStreamExt::WritePos(w, OstrelLib::DVector2(2, -6));
        w.WriteInt16(0);
        return bytes;
    }
    int32_t EntranceCount() const
    {
        int32_t n = 0;
        while (room->BM()->MapDesign().GetEntrance(n) != nullptr)
            ++n;
        return n;
    }
    int32_t UnitIndexPastTheTable() const
    {
        int32_t last = 0;
        for (const auto& [id, unit] : room->BM()->Datasheet().UnitData)
            if (unit)
                last = std::max(last, unit->_index);
        return last + 1;
    }
    int32_t SomeUnitIndex() const { return room->BM()->Datasheet().UnitData.begin()->second->_index; }
};

TEST_F(TeamPreviewReceiveTest, AReportReachesTheHudWithWhatItsIndexesName)
{
    StartBattle();
    const int32_t entrances = EntranceCount();
    ASSERT_GT(entrances, 0);
    ASSERT_LT(entrances, 15);
    const struct
    {
        const char* name;
        int32_t cmd, entrance, unit;
        const char* call;
    } cases[] = {
        {"show", 2, 0, SomeUnitIndex(), "OnTeamPreview 2 unit=yes entrance=yes"},
        {"use without an entrance", 3, -1, SomeUnitIndex(), "OnTeamPreview 3 unit=yes entrance=none"},
        {"hide", 1, -1, -1, "OnTeamPreview 1 unit=none entrance=none"},
        {"an entrance index naming none", 2, entrances, SomeUnitIndex(),
         "OnTeamPreview 2 unit=yes entrance=none"},
        {"a unit index past the table", 2, 0, UnitIndexPastTheTable(),
         "OnTeamPreview 2 unit=none entrance=yes"},
        {"a unit index far past the table", 2, 0, 32767, "OnTeamPreview 2 unit=none entrance=yes"},
    };
    for (const auto& c : cases) {
        hud->Calls.Clear();
        ToRoom(BattleCmd::S_TeamPreview, Body(c.cmd, c.entrance, c.unit));
        EXPECT_EQ(hud->Calls, std::vector<std::string>{c.call}) << c.name;
    }
    EXPECT_EQ(room->DroppedTeamPreviewCount(), 0);
}

TEST_F(TeamPreviewReceiveTest, ACutOrMalformedReportOrOneFromNoAllyIsDroppedAndCountedAndTheBattleGoesOn)
{
    StartBattle();
    std::vector<uint8_t> cut = Body(2, 0, SomeUnitIndex());
    cut.resize(3);
    // Cut, empty, an unknown command; from an opponent, from the room's own player, from no player.
    const std::vector<std::vector<uint8_t>> bad = {cut,
                                                   {},
                                                   Body(9, 0, SomeUnitIndex()),
                                                   Body(2, 0, SomeUnitIndex(), 2),
                                                   Body(2, 0, SomeUnitIndex(), 0),
                                                   Body(2, 0, SomeUnitIndex(), 7)};
    for (const auto& body : bad)
        ToRoom(BattleCmd::S_TeamPreview, body);
    EXPECT_EQ(room->DroppedTeamPreviewCount(), 6);
    EXPECT_EQ(hud->Calls.Count("OnTeamPreview 2 unit=yes entrance=yes"), 0);
    EXPECT_EQ(room->Status(), ClientBattleRoom::RoomStatus::Started);
    ToRoom(BattleCmd::S_TeamPreview, Body(2, 0, SomeUnitIndex()));
    EXPECT_EQ(hud->Calls.back(), "OnTeamPreview 2 unit=yes entrance=yes");
}

}  // namespace
}  // namespace Torka::Test
