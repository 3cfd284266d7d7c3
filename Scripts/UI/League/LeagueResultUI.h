// The result of an ended league season: its last and best score with their leagues and the season
// crate, which "LeagueReward" takes. Taking it while the last score stands in a league keeps the season
// on the device for the reset popup that follows.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class RewardBoxUI;
struct ArenaData;
struct S_LeagueReward;

class LeagueResultUI : public Host::Cloneable<LeagueResultUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(LeagueResultUI)
    static constexpr const char* TemplateName = "League_Result_Popup";

    LeagueResultUI();
    // A copy starts unbound: its node and crate model belong to the layer it is opened as.
    LeagueResultUI(const LeagueResultUI& other);
    ~LeagueResultUI() override;

    // Publishes the season's scores ("LastLeagueLevel", "LastScore", "BestLeagueLevel", "BestScore",
    // "LeagueName", "LeagueGrade") and, when the crate tables hold the grade, shows the crate with
    // "TakeReward" bound ("HaveRewardBox"). onFinish runs when the popup closes.
    void Init(Nimbra::NimbraDatayard* parent, const std::string& seasonReward,
              std::function<void()> onFinish);
    // Clears the crate model, runs the finish action, closes the layer.
    void Close(bool immediate) override;
    // With a crate the back key only closes (the season stays for the next check); without one there is
    // nothing to take, so leaving it hands the season in ("LeagueReward") and it does not come back.
    void OnBackButton() override;

    void OnTakeRewardButton();
    // "LeagueReward" for the lobby's faction; only when that faction has a league record.
    void SendPacket();
    void OnTakeRewardSuccess(const S_LeagueReward& reply, const std::any& user);
    void OnTakeRewardError(int32_t error, const std::any& user);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    RewardBoxUI* BoxModel() const { return mRewardBoxUI.Get(); }
    bool HaveRewardBox() const { return mHaveRewardBox; }
    const std::shared_ptr<ArenaData>& LastArena() const { return mLastArena; }
    const std::shared_ptr<ArenaData>& BestArena() const { return mBestArena; }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<RewardBoxUI> mRewardBoxUI;
    std::string mSeasonReward;
    std::function<void()> mOnClose;
    std::shared_ptr<ArenaData> mLastArena;
    std::shared_ptr<ArenaData> mBestArena;
    bool mHaveRewardBox = false;
    bool mSending = false;
};

}  // namespace Torka
