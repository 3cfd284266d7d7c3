// The corps creation tab of a player without a corps, and the settings that it and the settings popup of
// a corps edit: badge, join rule, required score and region (the name is chosen once, at creation; the
// description is free text). Both editors publish the same values and "<" / ">" buttons.
#pragma once

#include "Host/Object.h"
#include "Scripts/Share/Corps.h"
#include "Scripts/UI/Social/SocialTab.h"

#include <cstdint>
#include <string>

namespace Host {
class InputField;
}

namespace Torka {

// The settings being edited, with the rules of the "<" / ">" buttons and their published values.
struct CorpsSettingsEdit
{
    CorpsJoinType JoinType = CorpsJoinType::open;
    int32_t LimitRankPoint = 0;
    std::string Region;
    int32_t BadgeId = 0;

    // open -> inviteOnly -> closed -> open, backwards with reverse.
    void NextJoinType(bool reverse);
    // +- CorpsCommonData.changeRankPointTerm, kept within [0, limitMaxRankPoint].
    void NextRankPoint(bool reverse);
    // "CorpsJoinType" (the enum name), "LimitRankPoint", "CorpsRegionName", "CorpsBadge",
    // "EnableLimitRankPointLeft", "EnableLimitRankPointRight".
    void Publish(Nimbra::NimbraDatayard& node) const;
};

// A description as it is sent: typed text cleaned (ValidateExceptName) to Const.MaxCorpsDescLength; the
// input's default text counts as empty.
std::string CorpsDescriptionToSend(const std::string& typed);

class CorpsGenerateTab : public SocialTab
{
public:
    static constexpr float WaitLabelDelay = 3.0f;

    CorpsGenerateTab();
    ~CorpsGenerateTab() override;

    SocialTabType Type() const override { return SocialTabType::generateCorps; }
    // The object tagged "CorpsGenerateTab" (required) with its node and actions, the inputs
    // "Corps_Desc/InputBox" and "Corps_Name/InputBox" below it.
    void Init(SocialUI& socialUI, Nimbra::NimbraDatayard* datayard) override;
    void Reset() override { ClearGenerateInfo(); }
    void OnEnterTab() override { ClearGenerateInfo(); }
    void OnAccountUpdated() override { ClearGenerateInfo(); }

    // Region "World", open, score 0, a badge drawn from the shared generator, both inputs emptied.
    void ClearGenerateInfo();
    void OnNextEnterConditionButton(bool reverse);
    void OnNextRankPointButton(bool reverse);
    void OnShowBadgePopupButton();
    void OnShowCountryPopupButton();
    // The name cleaned (ValidateName, 15); "AvailableGenerate" = 2 characters or more; a line feed hides
    // the keyboard.
    void OnNameInputChanged();
    // "Generate": refused locally for gold, an empty or one-character name or a banned word; else
    // "CreateCorps".
    void OnGenerateButton();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const CorpsSettingsEdit& Settings() const { return mSettings; }
    Host::InputField* NameInput() const { return mInputCorpsName.Get(); }
    Host::InputField* DescInput() const { return mInputCorpsDesc.Get(); }

private:
    void Publish();

    Host::Ref<SocialUI> mSocialUI;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<Host::InputField> mInputCorpsName;
    Host::Ref<Host::InputField> mInputCorpsDesc;
    CorpsSettingsEdit mSettings;
};

}  // namespace Torka
