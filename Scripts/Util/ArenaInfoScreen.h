// `torka screen arena-info --from A --to B`: the lobby on its Battle tab after the player's arena changed
// from A to B: the queued arena change opens the ladder on A and scrolls it to B.
#pragma once

#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Util/BattleTabScreen.h"

#include <optional>
#include <string>

namespace Torka {

class ArenaInfoUI;

// The arena an option names: an ArenaType name ("arena_3") or its number (3), of the arenas the game has.
// What is wrong with it in `error` otherwise.
std::optional<ArenaType> ParseArenaOption(const std::string& text, std::string& error);

class ArenaInfoScreen : public BattleTabScreen
{
public:
    explicit ArenaInfoScreen(const ScreenArgs& args);

    // The Battle tab, the faction's arena set to the previous one and then to the new one as the server's
    // accounts would, then the lobby's arena-change presentation queued; a ScreenError when the ladder did
    // not open.
    void Open(ScreenRunner& runner) override;
    // The tab's values and the ladder's under "ArenaInfo": "Arena", "PrevArena", "Laidout", "Moving",
    // "ScrollOffset", "Blocked", "Glow" (the new arena's entry carries the glow).
    boost::json::object Values() const override;

private:
    ArenaInfoUI* Ladder() const;

    ArenaType mFrom = ArenaType::arena_0;
    ArenaType mTo = ArenaType::arena_0;
};

}  // namespace Torka
