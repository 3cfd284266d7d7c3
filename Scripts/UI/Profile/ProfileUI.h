// A player's profile for one faction at a time: name and tag, ribbons, arena and league standing, battle
// statistics, cards found, the commander categories with the shown commander's deck. Another player's
// record comes from the server ("Profile"); the own one is gathered on the device. From here the viewer
// sends a friend request, copies the tag or the shown deck, switches faction and commander, and on the own
// profile opens the name change. Names are written as plain text: their markup is escaped.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Host/Routine.h"
#include "Scripts/Battle/CmdrCardChange.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/GameDataEnums.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct AccountFaction;
class CmdrPanel2;
class ProfileCorpsInfo;
struct CorpsBasicInfo;
struct CorpsCoreInfo;
struct DeckData;
struct ProfileInfo;
struct S_Friends;
struct S_Profile;

class ProfileUI : public Host::Cloneable<ProfileUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(ProfileUI)

    ProfileUI();
    // A copy starts unbound: its node and record belong to the layer it is opened as.
    ProfileUI(const ProfileUI& other);
    ~ProfileUI() override;

    // Opens the "Profile" layer on the normal stack for another player (Init); none without a layer
    // manager. The node is installed under parent (the binding root when none).
    static ProfileUI* Show(Nimbra::NimbraDatayard* parent, const std::string& accountId,
                           const std::string& userName, Faction faction, bool showCorpsBtn,
                           bool showRequestFriendBtn);
    // The profile bubble at the pressed widget, under anchor: the player's name as plain text, its button
    // opening the player's profile (Show, with the friend request) under profileParent, kept weakly.
    // Nothing without a pressed widget.
    static void ShowProfileTooltip(Nimbra::NimbraDatayard* anchor, Nimbra::NimbraDatayard* profileParent,
                                   const std::string& accountId, const std::string& userName, Faction faction,
                                   const std::string& prefix, bool leftArrow);
    // Opens it for the own account (InitMyProfile).
    static ProfileUI* ShowMyProfile(Nimbra::NimbraDatayard* parent, Faction faction,
                                    const std::string& corpsId = {});

    // Shows the known name and the tag, then asks the server for the record (input blocked meanwhile);
    // an unknown account closes the layer with the "NotFoundAccount" notice.
    void Init(Nimbra::NimbraDatayard* dataParent, const std::string& accountId, const std::string& userName,
              Faction defaultFaction, bool showCorpsBtn, bool showRequestFriendBtn);
    // The own record from the account; sends nothing. The corps id is not used: every faction's corps
    // comes from the corps cache.
    void InitMyProfile(Nimbra::NimbraDatayard* dataParent, Faction defaultFaction,
                       const std::string& corpsId = {});
    // With a record shown: the deck and the friend button again.
    void OnAccountUpdated() override;

    // Another shown faction; a locked one shows "LockFaction" and changes nothing.
    void OnSelectFaction(const std::string& factionName);
    // Another commander of the shown faction (the preset stays); a locked one shows "LockCmdrCategory".
    void OnCmdrCategoryButton(const std::string& category);
    void OnRequestFriend();
    // Copies "#" and the account id to the clipboard, with its notice.
    void OnUserTagClick();
    void OnClickRibbon();
    // Not enabled (or no deck): "CantCopyDeck"; presets not open: straight into preset 0; otherwise the
    // preset choice.
    static void OnDeckCopyButton(Nimbra::NimbraDatayard* node, bool enabled,
                                 const std::shared_ptr<DeckData>& deck);

    bool IsLockedFaction(Faction faction) const;
    bool IsLockedCmdrCategory(const std::string& category) const;

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::shared_ptr<ProfileInfo>& Profile() const { return mProfile; }
    Faction CurrentFaction() const { return mCurrentFaction; }
    const std::string& Category() const { return mCategory; }
    int32_t PresetNum() const { return mPresetNum; }
    bool ShowRequestFriendBtn() const { return mShowRequestFriendBtn; }
    const CmdrCardChange& CardChange() const { return mCardChange; }
    // The ribbons whose "Get_Ribbon_" event this opening triggered (own profile only).
    const std::vector<Ribbon>& NewRibbons() const { return mNewRibbons; }
    // The corps records the server sent with the record, kept for the corps part.
    const std::vector<CorpsCoreInfo>& CorpsCoreInfos() const;
    const std::vector<std::shared_ptr<const CorpsBasicInfo>>& CorpsBasicInfos() const
    {
        return mCorpsBasicInfo;
    }
    // The corps part; none before the record is shown.
    ProfileCorpsInfo* CorpsInfo() const { return mProfileCorpsInfo.get(); }

private:
    void Install(Nimbra::NimbraDatayard* dataParent);
    void OnProfileSuccess(const S_Profile& reply);
    void OnProfileError(int32_t error);
    void SetupProfileInfo(std::shared_ptr<ProfileInfo> profile, std::vector<CorpsCoreInfo> coreInfo,
                          std::vector<std::shared_ptr<const CorpsBasicInfo>> basicInfo);
    void UserInfo();
    void SetFriendBtn();
    void RibbonInfo();
    void InitCategory();
    void SetDeckData();
    void RefreshCmdrPanel();
    void RefreshDeckShare(const std::shared_ptr<DeckData>& deck);
    void FactionInfo();
    void OnRequestFriendSuccess(const S_Friends& reply);
    void OnRequestFriendError(int32_t error);
    bool IsFriendOrPending(const std::string& accountId) const;
    // The shown faction's display-only faction part; null when the record has none.
    std::shared_ptr<AccountFaction> DisplayFaction() const;
    Host::Routine RefreshRemainTime();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::shared_ptr<ProfileInfo> mProfile;
    Faction mCurrentFaction = Faction::none;
    std::string mCategory;
    std::string mOffenUseCategory;
    int32_t mPresetNum = 0;
    CmdrCardChange mCardChange;
    std::unique_ptr<CmdrPanel2> mCmdrPanel;
    OstrelLib::Engine::LRoutine mSeasonRemainTimeRoutine;
    bool mShowCorpsBtn = false;
    bool mShowRequestFriendBtn = false;
    std::shared_ptr<std::vector<CorpsCoreInfo>> mCorpsCoreInfo;
    std::vector<std::shared_ptr<const CorpsBasicInfo>> mCorpsBasicInfo;
    std::vector<Ribbon> mNewRibbons;
    std::unique_ptr<ProfileCorpsInfo> mProfileCorpsInfo;
    bool mOwnRecord = false;  // opened as the own profile
};

}  // namespace Torka
