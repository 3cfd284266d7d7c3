// The three layers that carry a player from the battle tab into a battle and back: the matching overlay
// over the battle tab (searching, match found, the arena's card level cap, the tip line, the loading gauge
// and the play-against-AI button), the versus screen before a 1v1 battle, and the result screen of 1v1
// and 2v2 battles with its reward counters, the rewarded ad for extra medals and the return to the lobby.
// None of them decides anything: the match flow (MatchUIHandler) drives them through the lobby's screens.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/Object.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/System/Torka.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Host {
class ClipPlayer;
}
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class BattlePlayer;
class BattleRoomSetting;
class BattleUI;
class ClientBattleRenderer;
class LobbyUI;
class SkippableAnimation;
class TipUI;
struct Account;

// The versus screen's operations as the match flow calls them.
class IMatchIntroUI
{
public:
    virtual ~IMatchIntroUI() = default;
    virtual void Init(Nimbra::NimbraDatayard* dataParent, const BattlePlayer* player,
                      const std::string& arenaName) = 0;
    virtual void ShowMatchAnimation(bool fastEnter, std::function<void()> onFinish) = 0;
};

// The result screen's operations as the match flow calls them; onFinish gets the account to return with.
class IMatchResultUI
{
public:
    virtual ~IMatchResultUI() = default;
    virtual void Init(Nimbra::NimbraDatayard* dataParent, const BattlePlayer* player,
                      const BattleResult& result, std::shared_ptr<Account> newAccount) = 0;
    virtual void ShowResultAnimation(std::function<void(std::shared_ptr<Account>)> onFinish) = 0;
    virtual BattleResult GetUpgradedResult() const = 0;
};

// What the versus and result screens publish of one player besides the common keys.
struct MatchPlayerKeys
{
    bool corpsFlag = false;    // "Have<Prefix>Corps"
    bool showSkill = false;    // "IsShow<Prefix>SkillScore"
    bool leagueLevel = false;  // "<Prefix>LeagueLevel" from the player's score
};

// What the intro and result layers of the match flow share.
class MatchScreenUtil
{
public:
    // The skip of an intro clip, while it runs: below 0.53 it jumps to 0.53, past 0.65 to 0.9.
    static constexpr float IntroSkipMark = 0.53f;
    static constexpr float IntroSkipLate = 0.65f;
    static constexpr float IntroSkipEnd = 0.9f;
    static void SkipIntro(SkippableAnimation* anim);
    // A notice of a result screen sits this far above the centre.
    static constexpr float NoticeOffsetY = 100;

    // "<Prefix>Faction", "<Prefix>Category", "<Prefix>Name", "<Prefix>CorpsName" (the text of
    // "Corps.Text.NoCorps" without a corps), "<Prefix>Level", "<Prefix>SkillScore" and
    // "<Prefix>HaveTorkaPass", each followed by the suffix; without a suffix also what keys ask for.
    static void PublishPlayer(Nimbra::NimbraDatayard& node, const std::string& prefix,
                              const std::string& suffix, const BattlePlayer* player,
                              const MatchPlayerKeys& keys);
    // The player's battle renderer when it is a client renderer, else none.
    static ClientBattleRenderer* RendererOf(const BattlePlayer* player);
    static const BattleRoomSetting* RoomSettingOf(const ClientBattleRenderer* renderer);
    // The first clip player at or below the layer's object, inactive ones included.
    static Host::ClipPlayer* LayerAnimation(const Host::Component& layer);

    // The intro layer T from the template (T's own when empty) on the binding root, its clip started.
    template <class T>
    static T* OpenIntro(OstrelLib::Engine::LUILayerManager& manager, const std::string& templ,
                        const BattlePlayer* player, const std::string& arenaName, bool fastEnter,
                        std::function<void()> onFinish)
    {
        T* intro = manager.AddLayer<T>(templ);
        intro->Init(NimbraRoot(), player, arenaName);
        intro->ShowMatchAnimation(fastEnter, std::move(onFinish));
        return intro;
    }
    // The result layer T from the template (T's own when empty) on the binding root, its clip started;
    // when the player leaves it, onEnd gets its result and the account to return with.
    template <class T>
    static T* OpenResult(OstrelLib::Engine::LUILayerManager& manager, const std::string& templ,
                         const BattlePlayer* player, const BattleResult& result,
                         std::shared_ptr<Account> newAccount,
                         std::function<void(const BattleResult&, std::shared_ptr<Account>)> onEnd)
    {
        T* screen = manager.AddLayer<T>(templ);
        screen->Init(NimbraRoot(), player, result, std::move(newAccount));
        Host::Ref<T> kept = screen;
        screen->ShowResultAnimation([kept, result, onEnd](std::shared_ptr<Account> account) {
            const T* shown = kept.Get();
            if (onEnd)
                onEnd(shown != nullptr ? shown->GetUpgradedResult() : result, std::move(account));
        });
        return screen;
    }
};

class MatchUI : public Host::Cloneable<MatchUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(MatchUI)

    static constexpr float MatchingFadeDuration = 0.4f;
    static constexpr float MatchingFadeSpeed = 2.5f;

    bool FullScreenUI() const override { return true; }
    bool SmoothAppear() const override { return false; }

    // The overlay of the template "Match" at the battle tab's depth, transparent and inactive; none
    // without a layer manager or the template.
    static MatchUI* Create(BattleUI& battleUI);
    void Init(BattleUI& battleUI);
    void EnterMatch(bool teamPlay);
    void LeaveMatch();
    void EnterBattle(const std::string& enterMessage, bool hideName);
    void SetLoadingGauge(float value);
    void Reset();
    std::string GetArenaName() const;
    void ShowAIModeButton(bool show);
    void PlayTutorialEnd();
    void SetFadeAlpha(float alpha);

    bool MatchEntered() const { return mMatchEntered; }
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

    // The fade, every frame while the overlay is active.
    void OnUpdate() override;

private:
    void SetMatchEntered(bool enter);
    void PlayAnimation(const std::string& clip, const std::string& queued = {});

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    bool mMatchEntered = false;
    Host::Ref<LobbyUI> mLobbyUI;
    Host::Ref<BattleUI> mBattleUI;
    Host::Ref<TipUI> mTipUi;
    std::vector<Host::Ref<Host::ClipPlayer>> mAnimList;
};

class MatchInfoUI : public Host::Cloneable<MatchInfoUI, OstrelLib::Engine::LUILayerBase>, public IMatchIntroUI
{
public:
    L_UI_LAYER(MatchInfoUI)

    void Init(Nimbra::NimbraDatayard* dataParent, const BattlePlayer* player,
              const std::string& arenaName) override;
    void ShowMatchAnimation(bool fastEnter, std::function<void()> onFinish) override;
    void OnSkip();
    void OnBackButton() override;

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::shared_ptr<SkippableAnimation> mAnim;
};

class MatchResultUI : public Host::Cloneable<MatchResultUI, OstrelLib::Engine::LUILayerBase>,
                      public IMatchResultUI
{
public:
    L_UI_LAYER(MatchResultUI)

    void Init(Nimbra::NimbraDatayard* dataParent, const BattlePlayer* player, const BattleResult& result,
              std::shared_ptr<Account> newAccount) override;
    void ShowResultAnimation(std::function<void(std::shared_ptr<Account>)> onFinish) override;
    BattleResult GetUpgradedResult() const override { return mResult; }

    void OnClose();
    void OnSkip();
    void OnAdsButton();
    void OnBackButton() override;

    // A reward counter runs clamp(target x 0.005, 0.3, 1) seconds.
    static float CounterDuration(int32_t target);

    const std::shared_ptr<Account>& ResultAccount() const { return mAccount; }
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    // The result clip is still running.
    bool ClipRunning() const { return mAnim != nullptr; }
    bool AdsViewed() const { return mAdsView; }

private:
    void PublishPlayers();
    void SetBattleResult(const BattleResult& result);
    void LoadAccount();
    bool AdsAvailable() const;
    void OnClipEnded();
    void StartCounter(const std::string& key, int32_t target);
    void SendViewAds();
    // Closes the layer and hands over the account, once.
    void Leave();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::shared_ptr<SkippableAnimation> mAnim;
    std::shared_ptr<Account> mAccount;
    const BattlePlayer* mPlayer = nullptr;
    BattleResult mResult;
    std::function<void(std::shared_ptr<Account>)> mOnFinish;
    // The battle's renderer, kept while the result shows (the battle is cleared after the layer closed).
    const ClientBattleRenderer* mRenderer = nullptr;
    bool mAdsView = false;
    std::vector<std::shared_ptr<OstrelLib::Engine::LRoutine>> mCounters;
};

}  // namespace Torka
