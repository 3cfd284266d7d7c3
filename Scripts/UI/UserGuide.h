// The lobby's one-time guide pointers and the store-rating prompt. Each pointer is a "Widgets/UserGuide"
// bubble placed on a tagged lobby widget; using the feature sets a device-local bit flag and the pointer
// goes for good. The rating prompt counts wins and the win streak in LocalData::RateUsValue (units digit
// = wins, tens digit = streak; -1 = never ask again) and opens the native dialog at the data sheet's
// thresholds. Every public call is also recorded through LobbyShell::Record as "UserGuide.<Call>".
#pragma once

#include "Host/Object.h"
#include "Scripts/Platform/NativeDialog.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Host {
class SceneObject;
class Transform;
}  // namespace Host

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct BattleResult;
class LobbyUI;

class UserGuide
{
public:
    enum class EUserGuideType : int32_t
    {
        CmdrChoice = 0,
        FactionChoice = 1,
        CmdrPassiveChoice = 2,
        BattleFieldUP = 3,
        CorpsRequest = 4,
        CmdrPresetOpen = 5,
        CorpsBoxSystemGuide = 6,
        ShowEventGuide = 7,
        EnoughHaveChallengeMedal = 8,
        UnlockLendLease = 9,
        EpicLendLease_Button = 10,
        UnlockAce = 11,
    };
    static constexpr int32_t TypeCount = 12;
    static constexpr const char* TemplateName = "Widgets/UserGuide";

    // The widget tag a kind's pointer sits on, and its fixed text key (the event pointer's depends on the
    // running event: EventTextKey).
    static const char* TargetTag(EUserGuideType type);
    static const char* TextKey(EUserGuideType type);
    // "Event.Text.GemRushStart" (event type 2), "Event.Text.GoldRushStart" (1), else
    // "Event.Text.AceRushStart".
    static const char* EventTextKey(int32_t eventType);

    // Makes the guide once, in the slot Torka::GetUserGuide(), installs the log-out's hide hook, then runs
    // every check.
    static void Init();
    // The twelve checks in kind order.
    static void CheckGuide();

    // Checks: each shows its pointer when due (see the table in UserGuide.cpp).
    static void CheckCmdrChoice();
    static void CheckFactionChoice();
    static void CheckCmdrPassiveChoice();
    static void CheckBattleFieldUp();
    static void CheckCorpsRequest();
    static void CheckCmdrPresetOpen();
    static void CheckCorpsBoxSystemGuide();
    static void CheckShowEventGuide();
    static void ClearShowEventGuide();
    static void CheckEnoughHaveChallengeMedal();
    static void CheckUnlockLendLease();
    static void CheckEpicLendLease();
    static void CheckUnlockAce();

    // Completions: set the kind's flag (once) and remove its pointer.
    static void CompleteCmdrChoice();
    static void CompleteFactionChoice();
    // Only at arena > 0 and faction level 2 or more.
    static void CompleteCmdrPassiveChoice();
    static void HideCmdrPassiveChoice();
    static void CompleteBattleFieldUp();
    static void HideBattleFieldUp();
    static void CompleteCorpsRequest();
    static void CompleteCmdrPresetOpen();
    static void CompleteCorpsBoxSystemGuide();
    static void CompleteShowEventGuide();
    static void CompleteEnoughHaveChallengeMedal();
    static void CompleteUnlockLendLease();
    // Flag 45, only while the epic lend-lease event runs.
    static void CompleteEpicLendLease_Button();
    // Flag 46 (the epic lend-lease tab badge), only while the epic lend-lease event runs.
    static void CompleteEpicLendLease_Tab();
    static void CompleteUnlocAce();

    // Removes every shown pointer; flags stay.
    static void Hide();
    // Rewrites each shown pointer's "Desc" in the current language.
    static void LocalizeDynamic();
    // Lend-lease open for the lobby's faction and for its ally.
    static bool IsLendLeaseOpen();

    // The rating prompt after a battle whose result was shown.
    static void CheckRateUsPopup(const BattleResult& result);

    // One step of the rating counter: what to store (none: keep) and whether to prompt. Both counters are
    // capped at 9 so that the two-digit encoding holds.
    struct RateUsStep
    {
        std::optional<int32_t> store;
        bool prompt = false;
    };
    static RateUsStep StepRateUs(int32_t stored, bool win, int32_t battleWinThreshold,
                                 int32_t streakThreshold, bool lobbyActionQueued);
    // The value the dialog's answer stores: Yes and No -1, After and a dismissal 0.
    static int32_t RateUsAnswerValue(NativeDialog::Button button);

    // The pointer of that kind currently shown, or null (also when its object was destroyed).
    Nimbra::NimbraDatayard* Shown(EUserGuideType type) const;
    // Builds one pointer under the target, bound below the lobby's node.
    Nimbra::NimbraDatayard* ShowUserGuideUI(EUserGuideType type, Host::Transform& target,
                                            const std::string& desc);

    // Shows the kind's pointer when it is due and its widget is in the lobby.
    void ShowIfDue(EUserGuideType type);

private:
    bool Due(EUserGuideType type, const LobbyUI& lobby) const;
    void Destroy(EUserGuideType type);
    static void Complete(EUserGuideType type, int32_t flag);

    std::array<Host::Ref<Nimbra::NimbraDatayard>, TypeCount> mDatayards;
    // The deck tab's commander panel is open (the passive-skill pointer waits for it).
    bool mCmdrPanelOpen = false;
};

}  // namespace Torka
