// One corps in full (template "CorpsDetailInfoPopup"): its settings, score, weekly card donations, box
// level and the member list (ranking, role, last session, weekly donations, pass mark, a watch button for
// members in a battle). From it a player joins the corps, leaves the own corps, or with the right
// `infoChange` opens the settings editor. `DetailCorpsInfo` is the flattened view of the server's corps
// document that the popup shows; `CorpsMemberData` one member of it. Names and descriptions of corps and
// members are written as plain text: their markup is escaped.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/Corps.h"
#include "Scripts/Share/GameDataEnums.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
class NimbraGrid;
}  // namespace Nimbra

namespace Torka {

struct Account;
struct CorpsRoleData;

struct CorpsMemberData
{
    std::string AccountId;
    std::string UserName;
    CorpsMemberRole Role = CorpsMemberRole::member;
    int32_t Score = 0;
    int32_t SupportAmountWeekly = 0;
    int32_t MedalCount = 0;
    int32_t PrevMedalCount = 0;
    int32_t SessionUpdateTime = 0;  // game seconds: the low 32 bits of the session value
    int32_t TorkaPassEndSec = 0;    // the high 32 bits; 0 for none
    bool IsRegistThisSeason = false;
};

class DetailCorpsInfo
{
public:
    explicit DetailCorpsInfo(std::shared_ptr<CorpsData> corpsData);

    // Nothing for null. The join and quit flags are computed against the lobby's current corps.
    void UpdateCoreInfo(const std::shared_ptr<CorpsCoreInfo>& coreInfo);
    // Members in the core record's order; Members stays null without a core record.
    void UpdateMemberInfo(const CorpsData& corpsData);
    void UpdateCorpsMedal(const std::shared_ptr<CorpsMedalInfo>& medalInfo);

    bool IsEmpty() const;
    std::shared_ptr<const CorpsRoleData> GetMemberRoleData(const std::string& accountId) const;
    E_Corps CanJoin(const Account& account, bool permitJoin) const;
    int32_t FindMemberIndex(const std::string& accountId) const;
    CorpsMemberData* FindMember(const std::string& accountId);
    // Drops the member from Members; false when it is none.
    bool RemoveMember(const std::string& accountId);

    const std::shared_ptr<CorpsData>& Data() const { return mCorpsData; }
    const CorpsCoreInfo* Core() const { return mCorpsData != nullptr ? mCorpsData->CoreInfo.get() : nullptr; }

    std::string Id, Name, Desc, Region;
    int32_t BadgeId = 0;
    int32_t RequiredScore = 0;
    int32_t AverageScore = 0;
    int32_t SupportAmountWeekly = 0;
    int32_t TotalMedal = 0;
    int32_t PrevTotalMedal = 0;
    bool EnableJoinButton = false;
    bool EnableQuitButton = false;
    Torka::Faction Faction = Torka::Faction::none;
    CorpsJoinType JoinType = CorpsJoinType::open;
    std::optional<std::vector<CorpsMemberData>> Members;

private:
    std::shared_ptr<CorpsData> mCorpsData;
};

class CorpsDetailInfoPopupUI : public Host::Cloneable<CorpsDetailInfoPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(CorpsDetailInfoPopupUI)

    CorpsDetailInfoPopupUI();
    // A copy starts empty: its node and view belong to the layer it is opened as.
    CorpsDetailInfoPopupUI(const CorpsDetailInfoPopupUI& other);
    ~CorpsDetailInfoPopupUI() override;

    // Opens the popup layer on the normal stack for the corps (Init) under parent (the binding root when
    // none); none without a layer manager.
    static CorpsDetailInfoPopupUI* Show(Nimbra::NimbraDatayard* parent, const std::string& corpsId);
    // The open popup (not closing), or none.
    static CorpsDetailInfoPopupUI* Find();

    void Init(Nimbra::NimbraDatayard* datayard, const std::string& corpsId);
    // "RequestCorpsData" with the input blocked; the reply fills the popup.
    void RequestCorpsInfo(const std::string& corpsId);
    void UpdateCorpsData(std::shared_ptr<CorpsData> corpsData);
    void UpdateCorpsCoreInfo();
    void UpdateButtons();
    bool HaveModifyPrivilege(const std::string& accountId) const;
    void UpdateCorpsMedalInfo();
    // One row per member by score, highest first (equal scores in the server's order); a watch button
    // for the members named in watchRoomInfo.
    void UpdateMemberList(const std::vector<std::string>& watchRoomInfo);
    // A modification or role change: the new settings and roles.
    void UpdateCorpsCore(const std::shared_ptr<CorpsCoreInfo>& coreInfo);
    // A kick: the member's row goes, and every watch button with it until the popup is reopened.
    void OnKickMember(const std::string& accountId);
    void OnShowMemberProfileButton(const std::string& memberId, const std::string& memberName);
    void OnModifyCorpsButton();
    void OnJoinCorpsButton();
    void OnQuitCorpsButton();
    void OnClickCorpsTag();
    void OnShowPrevSeasonCorpsBoxLevel();
    void OnWatchBattle(const std::string& memberId);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const DetailCorpsInfo* View() const { return mDetailCorpsInfo.get(); }
    // The member rows' nodes by account id.
    const std::map<std::string, Host::Ref<Nimbra::NimbraDatayard>>& MemberDatayards() const
    {
        return mMemberDatayards;
    }
    // The row nodes in their shown order.
    const std::vector<std::string>& RowOrder() const { return mRowOrder; }

private:
    bool HaveView() const { return mDetailCorpsInfo != nullptr && !mDetailCorpsInfo->IsEmpty(); }
    void SendJoinRequest(const std::string& corpsId, bool openJoin);
    void SendQuit();
    void OnQuitSuccess(const std::string& corpsId);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::unique_ptr<DetailCorpsInfo> mDetailCorpsInfo;
    std::map<std::string, Host::Ref<Nimbra::NimbraDatayard>> mMemberDatayards;
    std::vector<std::string> mRowOrder;
};

}  // namespace Torka
