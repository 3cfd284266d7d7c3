// The unlock popups of a commander's locked active-skill line or passive-skill depth ("Popup" with the
// pop-up type "Unlock") and the "OpenCmdr" request that unlocks it for the row's gold, or for the missing
// gold in gems through the gem popup.
#pragma once

#include "Host/Object.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class PopupUI;
struct CmdrOpenData;
struct CmdrSkillData;
struct S_OpenCmdr;

class DeckCmdrPopupUI
{
public:
    DeckCmdrPopupUI() = delete;
    using Action = std::function<void()>;
    using SkillPtr = std::shared_ptr<CmdrSkillData>;

    // The popup of the skill's line (row "activeLine_<line>").
    static PopupUI* ShowUnlockActivePopup(const std::string& cmdrCategory, const SkillPtr& skillData,
                                          Nimbra::NimbraDatayard* parent, Action onUnlockMotion);
    // The popup of the depth of the list's first skill (row "passiveDepth_<depth>").
    static PopupUI* ShowUnlockPassivePopup(const std::string& cmdrCategory,
                                           const std::vector<SkillPtr>& skillDataList,
                                           Nimbra::NimbraDatayard* parent, Action onUnlockMotion);
    // Enough gold sends "OpenCmdr" at once; else the gem popup offers the missing gold and the unlock popup
    // closes.
    static void OnClickUnlock(Nimbra::NimbraDatayard* datayard, PopupUI* popup,
                              const std::string& cmdrCategory, const CmdrOpenData& openData,
                              Action onUnlockMotion);
    static void ExecuteOpenCmdr(PopupUI* popup, const std::string& cmdrCategory, const std::string& condition,
                                bool useGem, Action onUnlockMotion);
    // userData: the unlock popup (Host::Ref<PopupUI>) or nothing.
    static void OnOpenCmdrSuccess(const S_OpenCmdr& pkt, const std::any& userData);
    static void OnOpenCmdrError(int32_t error, const std::any& userData);
    // The system message of a refusal's code; empty for codes that show nothing (2 and negative ones).
    static std::string OpenCmdrErrorMessage(int32_t error);
};

}  // namespace Torka
