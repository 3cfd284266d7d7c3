// A progress panel of one entered or finished challenge, shown by the challenge tab on top of its base
// view: what the outcome earned so far, how far the player got and, once completed, the reward button.
// The tab holds at most one, feeds it account updates and the end of a battle, and removes it through
// ChallengeLobbyUI::ReturnToLobby; the panel sends the reward request itself.
#pragma once

#include "Scripts/Share/TorkaGameData.h"

#include <memory>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class ChallengeLobbyUI;
struct ChallengeData;

class IChallengeMode
{
public:
    virtual ~IChallengeMode() = default;

    // The challenge row the panel shows.
    virtual const std::shared_ptr<const ChallengeData>& GetChallengeData() const = 0;
    // Builds the panel under the tab's "iosX_Top" anchor, its binding node under datayard.
    virtual void Init(ChallengeLobbyUI* challengeUI, Nimbra::NimbraDatayard* datayard,
                      std::shared_ptr<const ChallengeData> challengeData) = 0;
    // Refreshes the reward display without motion.
    virtual void OnAccountUpdated() = 0;
    // The challenge's battle has ended: refreshes once with motion (at most once per panel).
    virtual void ChallengeComplete() = 0;
    // Removes the panel's objects.
    virtual void Clear() = 0;
    // Takes the reward from the server.
    virtual void OnTakeReward() = 0;
    // Starts the leaving clip and returns its length in seconds (0 when the tab is not the active one).
    virtual float OutroMotion() = 0;

    // The panel of the mode: defense, totalWar, dozadiRid; none for deck and none.
    static std::unique_ptr<IChallengeMode> Create(ChallengeMode mode);
};

}  // namespace Torka
