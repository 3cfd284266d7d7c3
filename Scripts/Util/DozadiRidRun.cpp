#include "Scripts/Util/DozadiRidRun.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Battle/IBattleUserInput.h"
#include "Scripts/BattleRender/BattleFrames.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/DozadiRid/ClientDozadiRid.h"
#include "Scripts/DozadiRid/DozadiRidManager.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/ArcadePlayerData.h"
#include "Scripts/Share/ChallengeErrors.h"
#include "Scripts/Share/IntArrayParser.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaSession.h"
#include "Scripts/UI/Challenge/ChallengeDozadiRidPopupUI.h"
#include "Scripts/UI/Challenge/DozadiRid_ResultUI.h"
#include "Scripts/UI/Hud/DozadiRidCard.h"
#include "Scripts/UI/Hud/DozadiRidHud.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/Util/AdScript.h"
#include "Scripts/Util/BattleScreen.h"
#include "Scripts/Util/DozadiRidRobot.h"

#include <fmt/format.h>

#include <any>
#include <charconv>
#include <sstream>

namespace Torka {

namespace {

// The screen time the result screen and the return to the lobby may take after the run's end: its clip,
// the account's loading, the close and the lobby's fade.
constexpr int32_t kReturnSeconds = 30;

// The faction of an ace as the entry popup groups them: the one whose name its id contains.
Faction FactionOfAce(const std::string& id)
{
    for (const Faction faction : {Faction::US, Faction::GE, Faction::SU, Faction::GO})
        if (id.find(OstrelLib::LEnum<Faction>::ToString(faction)) != std::string::npos)
            return faction;
    return Faction::none;
}

// The lobby shows the ace's faction, as the entry popup is opened from it: its commander is the current
// one when it is of that faction, else the faction's first with a deck (made current). A ScreenError
// names an account without one.
void ChooseCommander(const Account& account, Faction of)
{
    const AccountFaction* faction = account.GetFactionData(of);
    const auto hasDeck = [faction](const std::string& category) {
        const auto it = faction->CmdrData.find(category);
        return it != faction->CmdrData.end() && it->second && !it->second->DeckData.empty();
    };
    if (faction != nullptr) {
        if (hasDeck(AccountExt::GetCmdrCategory(account)))
            return;
        for (const auto& [category, cmdr] : faction->CmdrData)
            if (hasDeck(category)) {
                AccountExt::SetCmdrCategory(account, category);
                return;
            }
    }
    throw ScreenError(fmt::format("account {} has no {} commander with a deck", account.Id,
                                  OstrelLib::LEnum<Faction>::ToString(of)));
}

}  // namespace

// The headless match screens whose HUD calls reach the tank-ace HUD, which also keep the result the run's
// result screen opens with and the tick it came at.
class DozadiRidRun::ResultScreens : public HudMatchScreens
{
public:
    void OpenResultLayer(const std::string& layer, const std::string& templ, const BattlePlayer* player,
                         const BattleResult& result, std::shared_ptr<Account> newAccount,
                         std::function<void(const BattleResult&, std::shared_ptr<Account>)> onEnd) override
    {
        Result = result;
        const ClientDozadiRid* host = GetClientDozadiRid();
        ResultTick = host != nullptr ? host->CurrentTick() : -1;
        HudMatchScreens::OpenResultLayer(layer, templ, player, result, std::move(newAccount),
                                         std::move(onEnd));
    }

    std::optional<BattleResult> Result;
    int32_t ResultTick = -1;
};

// The host's input as the HUD sends the player's skills through it: each use said as it goes to the
// simulator ("skill: slot=N pos=(X,Y) dir=D mark=K entrance=E").
class DozadiRidRun::SayingInput : public IBattleUserInput
{
public:
    SayingInput(IBattleUserInput& inner, HeadlessSay say) : mInner(inner), mSay(std::move(say)) {}

    void UseCard(int32_t deckIndex, OstrelLib::DVector2 pos, OstrelLib::fixangle dir, ActorComp* markActor,
                 int32_t entranceIndex, int32_t extData) override
    {
        mInner.UseCard(deckIndex, pos, dir, markActor, entranceIndex, extData);
    }
    void UseSkill(int32_t deckIndex, OstrelLib::DVector2 pos, OstrelLib::fixangle dir, ActorComp* actor,
                  int32_t entranceIndex) override
    {
        mSay(fmt::format("skill: slot={} {}", deckIndex, DescribeAim(pos, dir, actor, entranceIndex)));
        mInner.UseSkill(deckIndex, pos, dir, actor, entranceIndex);
    }
    void SendEmoticon(int32_t emoticon) override { mInner.SendEmoticon(emoticon); }

private:
    IBattleUserInput& mInner;
    HeadlessSay mSay;
};

DozadiRidRun::DozadiRidRun(DozadiRidRunOptions options, HeadlessSay say)
    : mOptions(std::move(options)), mSay(std::move(say)), mScreens(std::make_shared<ResultScreens>())
{
    mPreviousScreens = MatchUIHandler::SharedScreens();
    MatchUIHandler::SetScreens(mScreens);
    // Each save as it goes out, retries too.
    mSendingToken = ServerComm::OnSending().Add([this](const std::string& path, const std::any& request) {
        if (path != "SaveDozadiRid")
            return;
        if (const auto* save = std::any_cast<const C_SaveDozadiRid*>(&request))
            mSay(fmt::format("save: win-count={}", (*save)->WinCount));
    });
    // The entry's answer, before the popup's callbacks start the host: the seed goes in here, after the
    // frames of the sign-in and the entry, so that the run draws the same whatever the network did before.
    mAnsweredToken =
        ServerComm::OnAnswered().Add([this](const std::string& path, std::optional<int32_t> code) {
            if (path != "EnterDozadiRid" || mStarted || mRefused)
                return;
            if (code) {
                OnRefused(*code);
                return;
            }
            const auto seed = static_cast<uint64_t>(static_cast<int64_t>(mOptions.Seed));
            OstrelLib::LRandom::Seed(seed, seed);
            mAnswered = true;
        });
    mPurchaseToken = DozadiRidCard::OnPurchase().Add([this](int32_t slot, const ArcadeCardData& card) {
        mSay(fmt::format("upgrade: slot={} effect={} mp={}", slot, card.effectId, card.MP));
    });
}

DozadiRidRun::~DozadiRidRun()
{
    ServerComm::OnSending().Remove(mSendingToken);
    ServerComm::OnAnswered().Remove(mAnsweredToken);
    DozadiRidCard::OnPurchase().Remove(mPurchaseToken);
    if (ClientDozadiRid* host = GetClientDozadiRid(); host != nullptr && host == mHost)
        host->SetOnTick({});
    ForgetInput();
    if (mFrames)
        Simulator::SetRendererFactory({});
    MatchUIHandler::SetScreens(mPreviousScreens);
}

void DozadiRidRun::Open(ScreenRunner& runner)
{
    mRunner = &runner;
    // The battle camera and the UI root the touches go through, and the HUD hooks that give the run its
    // tank-ace HUD; drawn only into a frame folder.
    BattleFrames::Options frames = mOptions.Frames;
    frames.Fps = runner.Fps();
    frames.Width = runner.Width();
    frames.Height = runner.Height();
    mFrames = std::make_unique<BattleFrames>(runner.World(), frames);
    runner.InitUILayers();
    if (dynamic_cast<const HudUI*>(Hud()) == nullptr)
        HudUI::Install();
    Simulator::SetRendererFactory([this](BattleMachine& bm) { return mFrames->MakeRenderer(bm); });
    if (mOptions.AI)
        mRobot = std::make_unique<DozadiRidRobot>(runner);
    const TorkaGameData& data = *GameData();
    const auto row = data.ArcadePlayerData.find(mOptions.Ace);
    if (row == data.ArcadePlayerData.end() || !row->second)
        throw ScreenError("--dozadirid " + mOptions.Ace + ": no such ace in ArcadePlayerData");
    mAce = row->second;
    mFaction = FactionOfAce(mAce->id);
    const std::shared_ptr<Account>& account = GetAccount();
    if (!account || !account->HasCard(mAce->unitId))
        throw ScreenError(fmt::format("--dozadirid {}: the account does not own the ace's card {}", mAce->id,
                                      mAce->unitId));
    const AccountFaction* faction = account->GetFactionData(mFaction);
    ChooseCommander(*account, mFaction);
    // The faction's open challenge, and its first listed cost (the server judges both).
    if (faction != nullptr && faction->ChallengeRotationInfo)
        mChallengeId = faction->ChallengeRotationInfo->CurrChallengeId;
    int32_t cost = 0;
    if (mOptions.Cost) {
        cost = *mOptions.Cost;
    } else if (const auto challenge = data.ChallengeData.find(mChallengeId);
               challenge != data.ChallengeData.end() && challenge->second) {
        cost = IntArrayParser::ParseCSV(challenge->second->enterCostChallengeMedal).front();
    }

    // Entered as the player enters: the ace chosen in the entry popup, then its battle or ad button.
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    auto* popup = manager != nullptr
                      ? manager->AddLayer<ChallengeDozadiRidPopupUI>("Challenge_DozadiRid_Popup")
                      : nullptr;
    if (popup == nullptr)
        throw ScreenError("--dozadirid: the entry popup did not open");
    popup->Init(mFaction, cost, nullptr, mChallengeId);
    const auto& aces = popup->PlayerDataList();
    const auto slot = std::find(aces.begin(), aces.end(), mAce);
    if (slot == aces.end())
        throw ScreenError("--dozadirid " + mAce->id + ": the ace has no slot in the entry popup");
    const auto index = static_cast<int32_t>(slot - aces.begin());
    if (popup->CurrentSelect() != index)
        popup->ChangeDozadiRid(index);
    if (mOptions.Ad) {
        // The headless client watches the ad to its end.
        if (!AdScript::CanShowAds())
            throw ScreenError("--ad: no ad can be shown: the settings give no VideoAdsGameId");
        AdScript::Next(AdvertiseZone::torkaads_challenge_mode, true);
        popup->OnShowAdsButton();
    } else {
        popup->OnBattle();
    }
}

void DozadiRidRun::OnEntered()
{
    mAnswered = false;
    mHost = GetClientDozadiRid();
    if (mHost == nullptr) {
        const std::shared_ptr<Account>& account = GetAccount();
        if (!account || !account->HasCard(mAce->unitId))
            mSay("torka client: the account no longer owns the ace's card " + mAce->unitId);
        else
            mSay("torka client: a battle is already running");
        mRefused = true;
        return;
    }
    mStarted = true;
    if (IBattleUserInput* input = GetBattleInput()) {
        mInput = std::make_unique<SayingInput>(*input, mSay);
        SetBattleInput(mInput.get());
    }
    mHost->SetOnTick([this](int32_t tick) {
        const ClientDozadiRid* host = GetClientDozadiRid();
        if (host == nullptr || host != mHost || host->BM() == nullptr)
            return;
        std::istringstream lines(TickTrace(*host->BM(), tick, mOptions.Hashes, mOptions.Digests));
        for (std::string line; std::getline(lines, line);)
            mSay(line);
    });
    const DozadiRidManager* manager = mHost->Manager();
    mSay(fmt::format("entered: ace={} set={} seed={}", mAce->id, manager != nullptr ? manager->SetId() : "",
                     mOptions.Seed));
}

void DozadiRidRun::OnRefused(int32_t code)
{
    mRefused = true;
    std::string reason = GetServerComm()->DescribeError(code);
    if (code >= 0)
        if (const auto name = OstrelLib::LEnum<E_Challenge>::NameOf(static_cast<E_Challenge>(code)))
            reason = std::string(*name);
    mSay("torka client: EnterDozadiRid refused: " + reason);
}

bool DozadiRidRun::Ended() const
{
    return mRefused || mScreens->Result || (mStarted && GetClientDozadiRid() != mHost);
}

boost::json::object DozadiRidRun::Values() const
{
    const ClientDozadiRid* host = mStarted ? GetClientDozadiRid() : nullptr;
    if (host == nullptr || host != mHost)
        return {{"running", false}};
    const DozadiRidManager* manager = host->Manager();
    return {{"running", host->GameStarted()},
            {"round", manager != nullptr ? manager->Round() : 0},
            {"tick", host->CurrentTick()},
            {"set", manager != nullptr ? manager->SetId() : ""}};
}

std::optional<Host::Vector3> DozadiRidRun::Target(const std::string& kind, const std::string& rest)
{
    return DozadiRidTarget(*mRunner, kind, rest);
}

void DozadiRidRun::ForgetInput()
{
    if (mInput && GetBattleInput() == mInput.get())
        SetBattleInput(nullptr);
    mInput.reset();
}

void DozadiRidRun::AfterFrame()
{
    if (mAnswered)
        OnEntered();
    // The host's input goes with the host.
    if (mInput && GetClientDozadiRid() != mHost)
        ForgetInput();
    if (mFrames)
        mFrames->AfterFrame();
    if (mRobot && mStarted && GetClientDozadiRid() == mHost)
        mRobot->AfterFrame();
}

int DozadiRidRun::Finish()
{
    if (mRefused)
        return 1;
    // "Close" as the player presses it once the clip has ended and the account is known; the return to
    // the lobby clears the host.
    bool closed = false;
    for (int32_t i = 0; i < kReturnSeconds * mRunner->Fps() && mStarted && GetClientDozadiRid() == mHost;
         ++i) {
        mRunner->Frame();
        const OstrelLib::Engine::LUILayerManager* manager = UIManager();
        const auto* screen = manager != nullptr ? manager->GetLayer<DozadiRid_ResultUI>() : nullptr;
        if (!closed && screen != nullptr && !screen->ClipRunning() && screen->ResultAccount() != nullptr) {
            closed = true;
            mRunner->Do("Close");
        }
    }
    if (!mScreens->Result) {
        mSay("torka client: the run ended without a result");
        return 1;
    }
    if (mStarted && GetClientDozadiRid() == mHost) {
        mSay(fmt::format("torka client: the run did not return to the lobby within {} s", kReturnSeconds));
        return 1;
    }
    const BattleResult& result = *mScreens->Result;
    mSay(fmt::format("result: rounds={} ace={} ticks={}", result.MyScore,
                     result.YourScore == 1 ? "destroyed" : "alive", mScreens->ResultTick));
    if (mFrames)
        mFrames->Finish();
    return 0;
}

}  // namespace Torka
