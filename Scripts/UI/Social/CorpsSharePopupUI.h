// Sharing a deck, one of the player's battle replays or a featured replay into the corps chat with a short
// description (template "CorpsSharePopup"): a local echo shows in the chat at once, the share command goes
// out, and its reply replaces the echo with the server's lines and turns the lobby to the corps tab.
// Battle replay shares are limited per faction by a cool-down that outlives every popup (kept for the
// process, never saved). Descriptions are cleaned as typed and lose every '|': the chat line packs its
// fields with it.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Host {
class InputField;
}
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class ChatItem;
class ChatPostTarget;
struct DeckData;
class ReplayData;

class CorpsSharePopupUI : public Host::Cloneable<CorpsSharePopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(CorpsSharePopupUI)

    CorpsSharePopupUI();
    CorpsSharePopupUI(const CorpsSharePopupUI& other);
    ~CorpsSharePopupUI() override;

    // The openers (the deck screen, the battle history rows, the featured replays): the popup opened
    // under the opener's node and filled. Each is recorded as "CorpsSharePopupUI.Init: <category> <card
    // ids joined by commas>", "CorpsSharePopupUI.Init: replay <blue score>:<red score>" or
    // "CorpsSharePopupUI.Init: featured <winner index>".
    static CorpsSharePopupUI* Open(Nimbra::NimbraDatayard* datayard, const DeckData& deck);
    static CorpsSharePopupUI* Open(Nimbra::NimbraDatayard* datayard, const ReplayData& replay,
                                   std::function<void()> onShareComplete);
    static CorpsSharePopupUI* OpenFeaturedReplay(Nimbra::NimbraDatayard* datayard, const ReplayData& replay,
                                                 std::function<void()> onShareComplete, int32_t winnerIndex);

    // The chat view the echoes go to; set by the corps chat view while it lives (none: no echo).
    static void SetChatTarget(ChatPostTarget* chatUI);
    static ChatPostTarget* ChatTarget();

    void Init(Nimbra::NimbraDatayard* datayard, std::shared_ptr<DeckData> deckData);
    void Init(Nimbra::NimbraDatayard* datayard, std::shared_ptr<ReplayData> replayData,
              std::function<void()> onShareComplete);
    void InitFeaturedReplay(Nimbra::NimbraDatayard* datayard, std::shared_ptr<ReplayData> replayData,
                            std::function<void()> onShareComplete, int32_t winnerIndex);

    // A description as shared: cleaned (ValidateExceptName, Const::MaxDeckShareLength) without '|'.
    static std::string CleanDescription(std::string_view text);
    void OnInputChanged();
    void OnDeckShareButton();
    void OnBattleHistoryShareButton();
    void OnShareFeaturedReplayButton(int32_t winnerIndex);

    // Seconds until the lobby's current faction may share a battle replay again: its stored time minus
    // now (0 when none is stored); zero or less allows it.
    static int32_t GetShareCoolRemain();
    // The lobby's current faction may share again in Const::ShareCoolTimeForBattleHistory seconds.
    static void SetShareCooltime();
    // Forgets every faction's cool-down (for tests).
    static void ResetShareCooltime();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    Host::InputField* DescInput() const { return mDesc.Get(); }

private:
    // Sends a replay share; on success the pop-up closes, the reply's lines replace the echo and the
    // lobby turns to the corps tab.
    template <class TReply, class TRequest>
    void SendReplayShare(const char* path, const TRequest& request, ChatItem* echo, bool startCooltime);
    static std::map<Faction, int32_t>& ShareCooltime();
    void InitCommon(Nimbra::NimbraDatayard* datayard, const std::string& titleKey,
                    const std::string& defaultKey, std::function<void()> submit);
    std::string Description() const;

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    ChatPostTarget* mChatUI = nullptr;
    std::shared_ptr<DeckData> mDeckData;
    std::shared_ptr<ReplayData> mReplayData;
    Host::Ref<Host::InputField> mDesc;
    std::function<void()> mOnShareComplete;
    std::function<void()> mSubmit;
};

}  // namespace Torka
