// `torka screen match-result --result win|draw|loss`: the result screen of a made-up ranked 1v1 battle
// of the signed-in player, opened over the lobby as the match flow opens it at a battle's end.
#pragma once

#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Util/LobbyScreen.h"

#include <memory>
#include <string>

namespace Torka {

class BattleMachine;
class MatchResultUI;

class MatchResultScreen : public LobbyScreen
{
public:
    // A ScreenError for a result other than "win", "draw" or "loss".
    explicit MatchResultScreen(const ScreenArgs& args);
    ~MatchResultScreen() override;

    // The lobby, then the battle's two players and the result layer on "Opposition_Info" with its clip.
    void Open(ScreenRunner& runner) override;
    // "close" presses the result's close button, "skip" its skip; the lobby's actions otherwise.
    bool Do(const std::string& action, const std::optional<std::string>& arg) override;
    // The lobby's values, "ResultOpen", the result layer's keys ("UserBattleResult", ...) and "Returned"
    // (the result has handed over its account).
    boost::json::object Values() const override;

    // The made-up result of the outcome: the scores, gold, medals and rating change.
    static BattleResult MakeResult(const std::string& outcome);

private:
    MatchResultUI* Layer() const;

    std::string mOutcome;
    std::unique_ptr<BattleMachine> mMachine;
    bool mReturned = false;
};

}  // namespace Torka
