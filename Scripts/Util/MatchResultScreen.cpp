/*
 * Shows the result layer over the lobby for a battle that was never played. Open builds a match of
 * two players, gives it to a BattleMachine and hands the layer the machine's first player with the
 * fixed numbers of MakeResult. The layer's callback later sets mReturned, which Values reports as
 * "Returned". While the layer is open its keys are merged into the lobby's values; once it has
 * closed, only the lobby's values and the two state flags remain.
 */
#include "Scripts/Util/MatchResultScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/MatchInfoData.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/MatchUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraModel.h"
#include "Scripts/Util/LobbyScreen.h"

namespace Torka {

namespace {

// The result node's keys read back by Values.
constexpr const char* kResultKeys[] = {"UserName",
                                       "EnemyName",
                                       "UserBattleResult",
                                       "EnemyBattleResult",
                                       "UserSkillScore",
                                       "IsShowUserSkillScore",
                                       "Draw",
                                       "IsUserWin",
                                       "IsEnemyWin",
                                       "HaveReward",
                                       "WinGold",
                                       "ShowAds"};

// A player of the made-up battle: the commander category's row, a name and a score.
MatchInfoData::Player MakePlayer(const std::shared_ptr<CmdrCategoryData>& category, std::string name,
                                 int32_t level, int32_t skillScore)
{
    // The deck holds nothing but the commander row, and that row may be null when the lobby's
    // commander has none.
    MatchInfoData::Player player;
    player.UserName = std::move(name);
    player.FactionLevel = level;
    player.SkillScore = skillScore;
    player.DeckData = std::make_shared<RunningDeckData>();
    player.DeckData->CmdrData = category;
    return player;
}

}  // namespace

// The outcome is checked here, before a scene or layer is opened. The match is exact, so "Win" is
// refused like any unknown word.
MatchResultScreen::MatchResultScreen(const ScreenArgs& args) : LobbyScreen(args), mOutcome(args.Result)
{
    if (mOutcome != "win" && mOutcome != "draw" && mOutcome != "loss")
        throw ScreenError("match-result: --result gives win, draw or loss, not \"" + mOutcome + "\"");
}

// Defined here because the header only forward declares BattleMachine, and destroying the
// unique_ptr needs the complete type.
MatchResultScreen::~MatchResultScreen() = default;

// Fields an outcome doesn't set keep BattleResult's own defaults: a draw sets neither Gold nor
// MatchPoint, a loss neither MyScore, Gold nor Medal. Any text other than "win" and "draw" gives
// the loss, so a caller that hasn't been through the constructor's check must pass a valid outcome
// itself.
BattleResult MatchResultScreen::MakeResult(const std::string& outcome)
{
    BattleResult result;
    if (outcome == "win") {
        result.MyScore = 3;
        result.YourScore = 1;
        result.Gold = 30;
        result.Medal = 3;
        result.MatchPoint = 18;
    } else if (outcome == "draw") {
        result.MyScore = 1;
        result.YourScore = 1;
        result.Medal = 1;
    } else {
        result.YourScore = 2;
        result.MatchPoint = -12;
    }
    return result;
}

void MatchResultScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    const auto& gameData = GameData();
    if (gameData == nullptr || gameData->BattleDatasheet == nullptr ||
        gameData->BattleDatasheet->CmdrCategoryData.empty())
        throw ScreenError("match-result: the client has no commanders");
    // The signed-in player with the lobby's commander against the first commander of another faction.
    const auto& account = GetAccount();
    const Faction faction = LobbyUtil::CurrentFaction();
    const std::shared_ptr<CmdrCategoryData> mine =
        LobbyUtil::GetCategoryData(LobbyUtil::GetLastCmdrCategory(faction));
    // The opponent falls back to the player's own commander when no row of another faction exists.
    // If the player's row is null the loop matches nothing and both sides stay null.
    std::shared_ptr<CmdrCategoryData> theirs = mine;
    for (const auto& [id, row] : gameData->BattleDatasheet->CmdrCategoryData)
        if (row != nullptr && mine != nullptr && row->faction != mine->faction) {
            theirs = row;
            break;
        }
    // Without an account or data for this faction the player enters with arena_0, level 1 and
    // skill score 0, the same level and score as the opponent.
    const AccountFaction* data = account != nullptr ? account->GetFactionData(faction) : nullptr;
    MatchInfoData match;
    match.RandSeed = 1;
    match.ArenaNum = data != nullptr ? data->ArenaNum : ArenaType::arena_0;
    match.Players = {MakePlayer(mine, account != nullptr ? account->UserName : "Player",
                                data != nullptr ? data->FactionLevel.Level : 1,
                                data != nullptr ? data->SkillScore : 0),
                     MakePlayer(theirs, "Opponent", 1, 0)};
    // The machine is a member so that it outlives Open, since the layer is given one of its
    // players.
    mMachine = std::make_unique<BattleMachine>(gameData->BattleDatasheet, gameData);
    // The match must be set before GetPlayer(0) is asked for below; index 0 is the signed-in
    // player because that one comes first in Players.
    mMachine->SetMatchInfo(match);

    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    MatchResultUI* ui = manager->AddLayer<MatchResultUI>("Opposition_Info");
    // No account comes with an online result: the layer asks for it.
    ui->Init(NimbraRoot(), mMachine->GetPlayer(0), MakeResult(mOutcome), nullptr);
    // The callback writes to this screen, so the screen has to exist for as long as the layer may
    // call it. The account it passes is ignored; only the fact of the call counts.
    ui->ShowResultAnimation([this](const std::shared_ptr<Account>&) { mReturned = true; });
}

MatchResultUI* MatchResultScreen::Layer() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->GetLayer<MatchResultUI>() : nullptr;
}

bool MatchResultScreen::Do(const std::string& action, const std::optional<std::string>& arg)
{
    if (action != "close" && action != "skip")
        return LobbyScreen::Do(action, arg);
    MatchResultUI* ui = Layer();
    // Both actions need the open layer, so a second "close" after the layer has gone is an error
    // and not a silent no-op.
    if (ui == nullptr)
        throw ScreenError("--do " + action + ": the result has closed");
    if (action == "close")
        ui->OnClose();
    else
        ui->OnSkip();
    return true;
}

boost::json::object MatchResultScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    values["Returned"] = mReturned;
    const MatchResultUI* ui = Layer();
    values["ResultOpen"] = ui != nullptr;
    // With the layer closed, "AccountKnown" and the result keys are absent, not null.
    if (ui == nullptr)
        return values;
    values["AccountKnown"] = ui->ResultAccount() != nullptr;
    // Only keys the node holds are copied, and they go in at the top level. "UserName" is also a
    // lobby key, so while the result is open its value replaces the lobby's.
    if (const Nimbra::NimbraDatayard* node = ui->Datayard(); node != nullptr && node->Data() != nullptr)
        for (const char* key : kResultKeys)
            if (const auto found = node->Data()->GetItems().find(key);
                found != node->Data()->GetItems().end())
                values[key] = LobbyScreen::ValueJson(found->second);
    return values;
}

}  // namespace Torka
