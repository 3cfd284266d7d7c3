// The corps part of the profile: the corps the profiled player belongs to in the shown faction and, when
// the viewer is a member of that same corps with the rights for it, the buttons to promote the player,
// hand the leadership over, demote or kick the player. It writes into the profile layer's node. Every role
// change and every kick closes the profile through OnClose. The buttons only follow the rights the viewer
// holds on the device; the server checks each command again.
#pragma once

#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/GameDataEnums.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct CorpsBasicInfo;
struct CorpsCoreInfo;

class ProfileCorpsInfo
{
public:
    using CloseHandler = std::function<void()>;

    // Stores the inputs; shows nothing. Core records are another player's (from "Profile"); none for the
    // own profile, whose basic records come from the corps cache.
    void Init(Nimbra::NimbraDatayard* dataParent, std::string accountId,
              std::shared_ptr<const std::vector<CorpsCoreInfo>> corpsCoreInfo,
              std::vector<std::shared_ptr<const CorpsBasicInfo>> corpsBasicInfo, bool isShowCorpsBtn);
    // Shows the corps part for the faction; sends nothing.
    void RequestCorpsInfo(Faction faction);

    int32_t AddOnClose(CloseHandler handler);
    void RemoveOnClose(int32_t token);

    void OnCorpsInfoButton(const std::string& corpsId);
    void OnPromotionRoleButton();
    void OnDemotionRoleButton();
    void OnKickButton();

    const CorpsCoreInfo* SelectedCorps() const { return mSelectedCorps.get(); }

private:
    void RefreshMyCorpsInfo(const CorpsBasicInfo* basic);
    void RefreshCorpsInfo(const std::shared_ptr<const CorpsCoreInfo>& core, const CorpsBasicInfo* basic);
    void CorpsInfo(const std::shared_ptr<const CorpsCoreInfo>& core, const CorpsBasicInfo* basic);
    void HideActions();
    void BindCorpsButton(const std::string& corpsId);
    void RequestModifyCorpsRole(bool promotion);
    void RaiseClose();
    std::string BoundText(const char* key) const;

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    bool mIsShowCorpsBtn = false;
    std::string mAccountId;
    std::shared_ptr<const std::vector<CorpsCoreInfo>> mCorpsCoreInfo;
    std::vector<std::shared_ptr<const CorpsBasicInfo>> mCorpsBasicInfo;
    std::shared_ptr<const CorpsCoreInfo> mSelectedCorps;
    std::map<int32_t, CloseHandler> mOnClose;
    int32_t mNextCloseToken = 1;
    // Lets the callbacks of a request outlive the profile safely.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

}  // namespace Torka
