/*
 * Shows one-time tutorial bubbles on tagged lobby widgets and runs the rating prompt, both backed
 * by device-local data. A check goes through ShowIfDue, which asks Due, finds the widget by the
 * tag in kUserGuideRows and lets ShowUserGuideUI build the bubble. A completion usually goes
 * through Complete, which sets the row's bit flag and destroys the bubble; the rush event pointer
 * has no flag and uses LocalData::CheckRushModeTime instead. mDatayards holds one reference per
 * kind, and Due refuses a kind whose bubble is still up. Init has to run first, because checks and
 * hides find no guide to work on before it.
 */
#include "Scripts/UI/UserGuide.h"

#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ScreenHooks.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Challenge/ChallengeUtil.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <algorithm>
#include <vector>

namespace Torka {

namespace {

using Type = UserGuide::EUserGuideType;

// Where a pointer's bubble sits relative to its widget.
enum class Side
{
    // All three direction values are published as false and the frame keeps the template's size.
    None,
    Framed,  // the "SelectBox" takes the widget sprite's size
    Left,
    Right,
    // CorpsRequest uses this side and still gets its frame sized, through a separate test in
    // ShowUserGuideUI.
    Bottom,
};

// The fixed data of one kind. The enum value is the index into the table, so UnlockAce = 11 reads
// the twelfth row, and a kind added in the middle of EUserGuideType needs its row at the same
// place. A row left out at the end would compile, with null strings and flag 0.
struct GuideRow
{
    // Not unique: the two lend-lease kinds share one tag, and Due keeps them from being up
    // together.
    const char* tag;
    // Empty for ShowEventGuide, whose key depends on the running event and comes from
    // EventTextKey.
    const char* textKey;
    int32_t flag;  // -1: none
    Side side;
};

// By kind, in kind order.
constexpr GuideRow kUserGuideRows[UserGuide::TypeCount] = {
    {"CmdrIcons", "Tutorial.ToolTip.CmdrChoice", 33, Side::None},
    {"ChangeFaction", "Tutorial.ToolTip.FactionChoice", 34, Side::Framed},
    {"CmdrPassiveChoice", "Tutorial.ToolTip.CmdrPassiveUnlock", 35, Side::Framed},
    {"BattleFieldInfo", "Tutorial.ToolTip.BattleFieldInfo", 36, Side::None},
    {"CorpsRequest", "Tutorial.ToolTip.CorpsRequest", 37, Side::Bottom},
    {"CmdrPresetOpen", "Tutorial.ToolTip.CmdrPresetOpen", 38, Side::Framed},
    {"CorpsBoxSystemGuide", "Corps.ToolTip.CorpsBoxSystemGuide", 41, Side::Framed},
    {"EventUserGuide", "", -1, Side::Bottom},
    {"Menu_Challenge", "System.Text.ChallengeGuide", 42, Side::Right},
    {"UnlockLendLease", "System.Text.unlockLendLease", 44, Side::Left},
    {"UnlockLendLease", "Event.LendLeaseEpic.ButtonText", 45, Side::Left},
    {"UnlockAce", "Ace.Text.UpdateAce", 52, Side::Framed},
};

// There is no bounds check, so the type has to be one of the TypeCount kinds.
const GuideRow& GuideRowOf(Type type)
{
    return kUserGuideRows[static_cast<int32_t>(type)];
}

// Null when there is no lobby or when the current one is not a LobbyUI, so callers have to test
// the result.
LobbyUI* GuideLobby()
{
    return dynamic_cast<LobbyUI*>(Lobby());
}

// Missing local data and a kind without a flag both read as not done. The sign test has to come
// before the cast, or -1 would be passed on as a bit number.
bool GuideFlagOn(int32_t flag)
{
    const std::shared_ptr<LocalData>& local = GetLocalData();
    return local != nullptr && flag >= 0 && LocalBitFlagsExt::IsOn(*local, static_cast<LocalBitFlags>(flag));
}

int32_t ArenaOf(const AccountFaction& faction)
{
    return static_cast<int32_t>(faction.ArenaNum);
}

// Without an account the event checks still run, with time zone value 0.
int32_t TimeZoneOf()
{
    const std::shared_ptr<Account>& account = GetAccount();
    return account != nullptr ? account->TimeZone : 0;
}

// Asked anew on each call, because the answer decides which of the two lend-lease pointers is due
// and changes when the event starts or ends.
bool EpicLendLeaseRuns()
{
    return BattleUtil::QueryLendLeaseEpicEvent(TimeZoneOf()) != nullptr;
}

// The rush event the faction has joined and that runs now, or none.
std::shared_ptr<EventData> RunningRushEvent(const AccountFaction& faction)
{
    std::shared_ptr<EventData> event = BattleUtil::GetActiveEvent(&faction.EventInfo, TimeZoneOf());
    // The active event can be of another type, so the type is tested as well as the progress.
    if (event == nullptr || !DataUtil::IsRushEvent(event->type) ||
        !EventInfo::IsProgress(*event, TimeZoneOf(), 0))
        return nullptr;
    return event;
}

// The faction's commander categories in table order.
std::vector<std::string> CategoriesOf(Faction faction)
{
    // Stays empty when the game data or its datasheet is not there, which gives the caller an
    // empty list.
    std::vector<std::shared_ptr<CmdrCategoryData>> rows;
    if (const auto& data = GetGameData(); data != nullptr && data->BattleDatasheet != nullptr)
        for (const auto& [id, row] : data->BattleDatasheet->CmdrCategoryData)
            if (row != nullptr && row->faction == faction)
                rows.push_back(row);
    // Sorted by _index because the map iterates by its own keys. Rows with an equal _index keep
    // the order in which the map gave them.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a->_index < b->_index; });
    std::vector<std::string> names;
    for (const auto& row : rows)
        names.push_back(row->category);
    return names;
}

// Callers record before their first early return, so a call that ends up changing nothing is still
// in the record.
void RecordGuideCall(const char* call)
{
    LobbyShell::Record(std::string("UserGuide.") + call);
}

// Without a guide the check is dropped, not postponed; Init makes up for it by running every
// check.
void RunCheck(Type type)
{
    if (UserGuide* guide = GetUserGuide())
        guide->ShowIfDue(type);
}

}  // namespace

const char* UserGuide::TargetTag(EUserGuideType type)
{
    return GuideRowOf(type).tag;
}

const char* UserGuide::TextKey(EUserGuideType type)
{
    return GuideRowOf(type).textKey;
}

// Types other than 1 and 2 fall through to the ace text, so a further rush type would show that
// text until it gets its own case.
const char* UserGuide::EventTextKey(int32_t eventType)
{
    if (eventType == 2)
        return "Event.Text.GemRushStart";
    if (eventType == 1)
        return "Event.Text.GoldRushStart";
    return "Event.Text.AceRushStart";
}

void UserGuide::Init()
{
    RecordGuideCall("Init");
    // A second Init keeps the existing guide with its shown bubbles and panel state, and only runs
    // the checks again.
    if (GetUserGuide() == nullptr) {
        SetUserGuide(std::make_shared<UserGuide>());
        // The hook captures nothing: Hide looks the guide up when it is called, so no pointer to
        // this object is kept in the hook.
        ScreenHooks::Set(ScreenHooks::Hook::HideUserGuide, [] { UserGuide::Hide(); });
    }
    CheckGuide();
}

// Goes past the single Check methods, so it records no call per kind and leaves mCmdrPanelOpen
// alone. The commander passive pointer therefore shows from here only while its panel is already
// marked open.
void UserGuide::CheckGuide()
{
    for (int32_t i = 0; i < TypeCount; ++i)
        RunCheck(static_cast<Type>(i));
}

void UserGuide::CheckCmdrChoice()
{
    RecordGuideCall("CheckCmdrChoice");
    RunCheck(Type::CmdrChoice);
}

void UserGuide::CheckFactionChoice()
{
    RecordGuideCall("CheckFactionChoice");
    RunCheck(Type::FactionChoice);
}

// Also the signal that the commander panel has opened. The mark has to be set before ShowIfDue,
// because Due refuses this kind without it; HideCmdrPassiveChoice clears it again.
void UserGuide::CheckCmdrPassiveChoice()
{
    RecordGuideCall("CheckCmdrPassiveChoice");
    if (UserGuide* guide = GetUserGuide()) {
        guide->mCmdrPanelOpen = true;
        guide->ShowIfDue(Type::CmdrPassiveChoice);
    }
}

void UserGuide::CheckBattleFieldUp()
{
    RecordGuideCall("CheckBattleFieldUp");
    RunCheck(Type::BattleFieldUP);
}

void UserGuide::CheckCorpsRequest()
{
    RecordGuideCall("CheckCorpsRequest");
    RunCheck(Type::CorpsRequest);
}

void UserGuide::CheckCmdrPresetOpen()
{
    RecordGuideCall("CheckCmdrPresetOpen");
    RunCheck(Type::CmdrPresetOpen);
}

void UserGuide::CheckCorpsBoxSystemGuide()
{
    RecordGuideCall("CheckCorpsBoxSystemGuide");
    RunCheck(Type::CorpsBoxSystemGuide);
}

void UserGuide::CheckShowEventGuide()
{
    RecordGuideCall("CheckShowEventGuide");
    RunCheck(Type::ShowEventGuide);
}

// Rearms the event pointer. A stored time above 0 makes Due refuse it, so going back to 0 lets a
// later rush event show it again.
void UserGuide::ClearShowEventGuide()
{
    RecordGuideCall("ClearShowEventGuide");
    // Saves only when the value changes, so repeated calls write nothing.
    if (const std::shared_ptr<LocalData>& local = GetLocalData();
        local != nullptr && local->CheckRushModeTime != 0) {
        local->CheckRushModeTime = 0;
        local->Save();
    }
    if (UserGuide* guide = GetUserGuide())
        guide->Destroy(Type::ShowEventGuide);
}

void UserGuide::CheckEnoughHaveChallengeMedal()
{
    RecordGuideCall("CheckEnoughHaveChallengeMedal");
    RunCheck(Type::EnoughHaveChallengeMedal);
}

// Shows nothing while the epic lend-lease event runs, because Due then gives the shared widget to
// EpicLendLease_Button.
void UserGuide::CheckUnlockLendLease()
{
    RecordGuideCall("CheckUnlockLendLease");
    RunCheck(Type::UnlockLendLease);
}

void UserGuide::CheckEpicLendLease()
{
    RecordGuideCall("CheckEpicLendLease");
    RunCheck(Type::EpicLendLease_Button);
}

void UserGuide::CheckUnlockAce()
{
    RecordGuideCall("CheckUnlockAce");
    RunCheck(Type::UnlockAce);
}

// The flag is set even without a guide, so a feature used before Init does not get its pointer
// afterwards. The flag must not be -1, as nothing here tests for it; ShowEventGuide has its own
// completion for that reason.
void UserGuide::Complete(EUserGuideType type, int32_t flag)
{
    // Set is called only for a bit that is still off, so using the feature again leaves the local
    // data alone.
    if (const std::shared_ptr<LocalData>& local = GetLocalData();
        local != nullptr && LocalBitFlagsExt::IsOff(*local, static_cast<LocalBitFlags>(flag)))
        LocalBitFlagsExt::Set(*local, static_cast<LocalBitFlags>(flag), true);
    if (UserGuide* guide = GetUserGuide())
        guide->Destroy(type);
}

void UserGuide::CompleteCmdrChoice()
{
    RecordGuideCall("CompleteCmdrChoice");
    Complete(Type::CmdrChoice, GuideRowOf(Type::CmdrChoice).flag);
}

void UserGuide::CompleteFactionChoice()
{
    RecordGuideCall("CompleteFactionChoice");
    Complete(Type::FactionChoice, GuideRowOf(Type::FactionChoice).flag);
}

void UserGuide::CompleteCmdrPassiveChoice()
{
    RecordGuideCall("CompleteCmdrPassiveChoice");
    const LobbyUI* lobby = GuideLobby();
    const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    // The same limits as in Due, where Level > 1 is asked. Below them the pointer was never due,
    // and setting the flag now would use it up before it could be shown.
    if (faction == nullptr || ArenaOf(*faction) <= 0 || faction->FactionLevel.Level < 2)
        return;
    Complete(Type::CmdrPassiveChoice, GuideRowOf(Type::CmdrPassiveChoice).flag);
}

// Takes the bubble down without completing it: while flag 35 is off, the pointer comes back when
// the panel opens again.
void UserGuide::HideCmdrPassiveChoice()
{
    RecordGuideCall("HideCmdrPassiveChoice");
    if (UserGuide* guide = GetUserGuide()) {
        guide->mCmdrPanelOpen = false;
        guide->Destroy(Type::CmdrPassiveChoice);
    }
}

void UserGuide::CompleteBattleFieldUp()
{
    RecordGuideCall("CompleteBattleFieldUp");
    Complete(Type::BattleFieldUP, GuideRowOf(Type::BattleFieldUP).flag);
}

// Leaves flag 36 as it is, so CheckBattleFieldUp can show the pointer again until the feature has
// been used.
void UserGuide::HideBattleFieldUp()
{
    RecordGuideCall("HideBattleFieldUp");
    if (UserGuide* guide = GetUserGuide())
        guide->Destroy(Type::BattleFieldUP);
}

void UserGuide::CompleteCorpsRequest()
{
    RecordGuideCall("CompleteCorpsRequest");
    Complete(Type::CorpsRequest, GuideRowOf(Type::CorpsRequest).flag);
}

void UserGuide::CompleteCmdrPresetOpen()
{
    RecordGuideCall("CompleteCmdrPresetOpen");
    Complete(Type::CmdrPresetOpen, GuideRowOf(Type::CmdrPresetOpen).flag);
}

void UserGuide::CompleteCorpsBoxSystemGuide()
{
    RecordGuideCall("CompleteCorpsBoxSystemGuide");
    Complete(Type::CorpsBoxSystemGuide, GuideRowOf(Type::CorpsBoxSystemGuide).flag);
}

// Marks the rush event pointer as done with a time instead of a bit, which ClearShowEventGuide can
// take back.
void UserGuide::CompleteShowEventGuide()
{
    RecordGuideCall("CompleteShowEventGuide");
    const LobbyUI* lobby = GuideLobby();
    const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    const std::shared_ptr<LocalData>& local = GetLocalData();
    // Nothing is stored without a joined and running rush event, because a time stored now would
    // keep the next event's pointer away until it is cleared.
    if (faction == nullptr || local == nullptr || ArenaOf(*faction) == 0 ||
        RunningRushEvent(*faction) == nullptr)
        return;
    // The first completion keeps its time; it has already removed the bubble.
    if (local->CheckRushModeTime > 0)
        return;
    local->CheckRushModeTime = OstrelLib::LDateTime::Now();
    local->Save();
    if (UserGuide* guide = GetUserGuide())
        guide->Destroy(Type::ShowEventGuide);
}

void UserGuide::CompleteEnoughHaveChallengeMedal()
{
    RecordGuideCall("CompleteEnoughHaveChallengeMedal");
    Complete(Type::EnoughHaveChallengeMedal, GuideRowOf(Type::EnoughHaveChallengeMedal).flag);
}

void UserGuide::CompleteUnlockLendLease()
{
    RecordGuideCall("CompleteUnlockLendLease");
    Complete(Type::UnlockLendLease, GuideRowOf(Type::UnlockLendLease).flag);
}

// When the event is over the bubble still goes, but the flag stays off, so the pointer can show
// during a later event.
void UserGuide::CompleteEpicLendLease_Button()
{
    RecordGuideCall("CompleteEpicLendLease_Button");
    if (EpicLendLeaseRuns())
        Complete(Type::EpicLendLease_Button, GuideRowOf(Type::EpicLendLease_Button).flag);
    else if (UserGuide* guide = GetUserGuide())
        guide->Destroy(Type::EpicLendLease_Button);
}

// This step has no bubble of its own, so it sets the bit directly instead of going through
// Complete, which needs a kind to destroy.
void UserGuide::CompleteEpicLendLease_Tab()
{
    RecordGuideCall("CompleteEpicLendLease_Tab");
    const std::shared_ptr<LocalData>& local = GetLocalData();
    if (local != nullptr && EpicLendLeaseRuns() &&
        LocalBitFlagsExt::IsOff(*local, LocalBitFlags::Complete_EpicLendLease_Tab))
        LocalBitFlagsExt::Set(*local, LocalBitFlags::Complete_EpicLendLease_Tab, true);
}

void UserGuide::CompleteUnlocAce()
{
    RecordGuideCall("CompleteUnlocAce");
    Complete(Type::UnlockAce, GuideRowOf(Type::UnlockAce).flag);
}

// The panel mark stays too, so a later CheckGuide can bring back every pointer that is still due.
void UserGuide::Hide()
{
    RecordGuideCall("Hide");
    if (UserGuide* guide = GetUserGuide())
        for (int32_t i = 0; i < TypeCount; ++i)
            guide->Destroy(static_cast<Type>(i));
}

void UserGuide::LocalizeDynamic()
{
    RecordGuideCall("LocalizeDynamic");
    UserGuide* guide = GetUserGuide();
    if (guide == nullptr)
        return;
    for (int32_t i = 0; i < TypeCount; ++i) {
        const auto type = static_cast<Type>(i);
        Nimbra::NimbraDatayard* node = guide->Shown(type);
        if (node == nullptr)
            continue;
        // These kinds have a fixed key in the table, so the text can be looked up again without
        // any lobby data.
        if (type != Type::ShowEventGuide) {
            node->Set("Desc", TextOrId(GuideRowOf(type).textKey));
            continue;
        }
        const LobbyUI* lobby = GuideLobby();
        const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
        // If the event has ended in the meantime, the bubble keeps its old text instead of getting
        // an empty one.
        if (const std::shared_ptr<EventData> event =
                faction != nullptr ? RunningRushEvent(*faction) : nullptr)
            node->Set("Desc", TextOrId(EventTextKey(static_cast<int32_t>(event->type))));
    }
}

bool UserGuide::IsLendLeaseOpen()
{
    const LobbyUI* lobby = GuideLobby();
    const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    const std::shared_ptr<Account>& account = GetAccount();
    // Data that is not there counts as closed, so no lend-lease pointer is due without it.
    if (faction == nullptr || account == nullptr)
        return false;
    return BattleUtil::IsLendLeaseOpened(faction) &&
           BattleUtil::IsLendLeaseOpened(account->GetAllyFactionData(faction->Faction));
}

// Splits the stored number into its digits, counts this battle and joins them again. Stored 23
// means 3 wins and a streak of 2: a win gives 4 and 3, stored as 34, while a loss gives 3 and 0,
// stored as 3. As both counters stop at 9, a threshold of 10 or more is never reached.
UserGuide::RateUsStep UserGuide::StepRateUs(int32_t stored, bool win, int32_t battleWinThreshold,
                                            int32_t streakThreshold, bool lobbyActionQueued)
{
    // A negative value means the player has answered for good: nothing is stored and nothing is
    // asked.
    if (stored < 0)
        return {};
    // Each digit holds one counter: both stop at 9.
    const int32_t wins = std::min(9, stored % 10 + (win ? 1 : 0));
    // Any battle that is not won ends the streak, while the win count is kept.
    const int32_t streak = win ? std::min(9, stored / 10 + 1) : 0;
    // A threshold missing from the data (0 or less) never prompts.
    const bool reached = (battleWinThreshold > 0 && wins >= battleWinThreshold) ||
                         (streakThreshold > 0 && streak >= streakThreshold);
    // With a win threshold of 5, stored 14 and a win give 5 wins and a prompt. Nothing is stored
    // then, since the answer writes the value. If a lobby action is queued, 25 is stored instead,
    // and the next win can ask because 6 is still at or above 5.
    if (win && reached && !lobbyActionQueued)
        return {std::nullopt, true};
    return {wins + streak * 10, false};
}

// StepRateUs leaves -1 alone, so Yes and No end the prompting, while 0 starts both counters
// afresh.
int32_t UserGuide::RateUsAnswerValue(NativeDialog::Button button)
{
    return button == NativeDialog::Button::Yes || button == NativeDialog::Button::No ? -1 : 0;
}

void UserGuide::CheckRateUsPopup(const BattleResult& result)
{
    RecordGuideCall("CheckRateUsPopup");
    const std::shared_ptr<LocalData>& local = GetLocalData();
    const std::shared_ptr<TorkaGameData>& data = GetGameData();
    if (local == nullptr || data == nullptr || data->CommonData == nullptr)
        return;
    const LobbyMotion* motion = GetLobbyMotion();
    // Only a higher own score is a win, so a draw resets the streak like a loss.
    const RateUsStep step =
        StepRateUs(local->RateUsValue, result.MyScore > result.YourScore, data->CommonData->rateUsOnBattleWin,
                   data->CommonData->rateUsOnStreakWin, motion != nullptr && motion->HaveQueuedMotion());
    // Empty when the prompt is due or the player has already answered for good; the stored value
    // then stays as it is.
    if (step.store) {
        local->RateUsValue = *step.store;
        local->Save();
    }
    if (!step.prompt)
        return;
    LobbyShell::Record("UserGuide.RateUsPopup");
    NativeDialog(TextOrId("Store.Review.Title"), TextOrId("Store.Review.GuideMessage"),
                 TextOrId("Store.Review.Yes"), TextOrId("Store.Review.No"), TextOrId("Store.Review.After"))
        .Show([](NativeDialog::Button button) {
            // Looked up again instead of captured, so the answer goes into the local data that is
            // current when the button is pressed.
            if (const std::shared_ptr<LocalData>& answered = GetLocalData()) {
                answered->RateUsValue = RateUsAnswerValue(button);
                answered->Save();
            }
            // The app page opens after the answer has been stored, so the prompt is already
            // settled when the player leaves for it.
            if (button == NativeDialog::Button::Yes)
                if (const std::shared_ptr<Platform>& platform = GetPlatform())
                    platform->OpenAppPage();
        });
}

Nimbra::NimbraDatayard* UserGuide::Shown(EUserGuideType type) const
{
    return mDatayards[static_cast<std::size_t>(type)].Get();
}

// Destroys the object that owns the node, and so the whole bubble. A kind that is not shown is
// fine here: only its empty reference is reset.
void UserGuide::Destroy(EUserGuideType type)
{
    Host::Ref<Nimbra::NimbraDatayard>& ref = mDatayards[static_cast<std::size_t>(type)];
    if (Nimbra::NimbraDatayard* node = ref.Get())
        node->Owner().GetScene().Destroy(node->Owner());
    // Cleared at once, so that Shown returns null without waiting for the scene to drop the
    // object.
    ref = nullptr;
}

// Reads state and changes nothing. The tests shared by all kinds come first (already up, flag set,
// no faction data), then the kind's own condition.
bool UserGuide::Due(EUserGuideType type, const LobbyUI& lobby) const
{
    if (Shown(type) != nullptr || GuideFlagOn(GuideRowOf(type).flag))
        return false;
    const AccountFaction* faction = lobby.CurrentFactData().get();
    if (faction == nullptr)
        return false;
    const int32_t arena = ArenaOf(*faction);
    switch (type) {
    case Type::CmdrChoice:
        return arena > 0;
    case Type::FactionChoice:
        // Due from the third battle on; missing battle statistics count as not due.
        return arena > 0 && faction->BattleStat != nullptr && faction->BattleStat->BattleCount > 2;
    case Type::CmdrPassiveChoice:
        return arena > 0 && faction->FactionLevel.Level > 1 && mCmdrPanelOpen;
    case Type::BattleFieldUP:
        return arena > 1;
    case Type::CorpsRequest:
    case Type::CorpsBoxSystemGuide:
        return !faction->CorpsId.empty();
    case Type::CmdrPresetOpen:
        return BattleUtil::IsCmdrPresetOpened(faction);
    case Type::ShowEventGuide: {
        const std::shared_ptr<LocalData>& local = GetLocalData();
        // The shared flag test cannot stop this kind, as its flag is -1. Goods already taken in
        // the event or a stored completion time do that instead.
        return arena != 0 && local != nullptr && RunningRushEvent(*faction) != nullptr &&
               faction->EventInfo.TakenGoodsValue <= 0 && local->CheckRushModeTime <= 0;
    }
    case Type::EnoughHaveChallengeMedal:
        // Having exactly the lowest entry cost in medals is enough.
        return BattleUtil::IsChallengeOpened(faction) && faction->ChallengeInfo != nullptr &&
               faction->ChallengeInfo->ChallengeMedal >= ChallengeUtil::MinEnterCost();
    case Type::UnlockLendLease:
    case Type::EpicLendLease_Button:
        // The two share one widget: only one of them is ever up.
        if (Shown(Type::UnlockLendLease) != nullptr || Shown(Type::EpicLendLease_Button) != nullptr)
            return false;
        // Compares two booleans: while the event runs only EpicLendLease_Button passes, otherwise
        // only UnlockLendLease.
        return EpicLendLeaseRuns() == (type == Type::EpicLendLease_Button) && IsLendLeaseOpen();
    case Type::UnlockAce:
        return BattleUtil::IsAceOpened(faction);
    }
    // Reached only with a value outside the enum, since each kind returns inside the switch.
    return false;
}

void UserGuide::ShowIfDue(EUserGuideType type)
{
    const LobbyUI* lobby = GuideLobby();
    Nimbra::NimbraDatayard* root = NimbraRoot();
    // Due comes last because it needs the lobby, and it also makes sure that the faction data read
    // below is there.
    if (lobby == nullptr || root == nullptr || !Due(type, *lobby))
        return;
    Host::SceneObject* target = Nimbra::NimbraTagFindExt::FindNimbraTag(root->Owner(), GuideRowOf(type).tag);
    if (target == nullptr)
        return;  // the lobby does not show that widget now: the next check tries again
    std::string desc = GuideRowOf(type).textKey;
    // The table's key is empty for this kind, so the text comes from the event that Due has just
    // found running.
    if (type == Type::ShowEventGuide)
        if (const std::shared_ptr<EventData> event = RunningRushEvent(*lobby->CurrentFactData()))
            desc = EventTextKey(static_cast<int32_t>(event->type));
    // If no bubble could be made the slot stays null, so the kind is still due and a later check
    // tries again.
    mDatayards[static_cast<std::size_t>(type)] = ShowUserGuideUI(type, target->GetTransform(), desc);
}

Nimbra::NimbraDatayard* UserGuide::ShowUserGuideUI(EUserGuideType type, Host::Transform& target,
                                                   const std::string& desc)
{
    Host::SceneObject* made = OstrelLib::LUtil::Instantiate(TemplateName, &target);
    if (made == nullptr)
        return nullptr;
    LobbyUI* lobby = GuideLobby();
    // Replaces the template's depth with the one the lobby reports, so the bubble is ordered
    // against the lobby's panels.
    if (Host::Panel* panel = made->GetComponent<Host::Panel>(); panel != nullptr && lobby != nullptr)
        panel->Depth = lobby->LobbyMaxDepth();
    // Falls back to the root node while the lobby has no node of its own.
    Nimbra::NimbraDatayard* parent =
        lobby != nullptr && lobby->Datayard() != nullptr ? lobby->Datayard() : NimbraRoot();
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(*made, parent);
    node.Set("Desc", TextOrId(desc));
    node.Set("GuideType", static_cast<int32_t>(type));
    const Side side = GuideRowOf(type).side;
    if (type == Type::CmdrChoice && lobby != nullptr && lobby->CurrentFactData() != nullptr) {
        const std::vector<std::string> categories = CategoriesOf(lobby->CurrentFactData()->Faction);
        // Starts at 1, so the first category gets no value: with three categories, Cmdr_1 and
        // Cmdr_2 hold the second and the third.
        for (std::size_t i = 1; i < categories.size(); ++i)
            node.Set("Cmdr_" + std::to_string(i), categories[i]);
    }
    // CorpsRequest is named apart because its side is Bottom, yet its frame has to fit the widget
    // too. Without a sprite on the target or a "SelectBox" in the template, the frame keeps its
    // size.
    if (side == Side::Framed || type == Type::CorpsRequest)
        if (const Host::Sprite* sprite = target.Owner().GetComponent<Host::Sprite>())
            if (Host::Sprite* box =
                    Nimbra::NimbraTagFindExt::FindNimbraTag<Host::Sprite>(*made, "SelectBox")) {
                box->Width = sprite->Width;
                box->Height = sprite->Height;
            }
    // All three are set every time, so the template's bindings find a definite false; Framed and
    // None leave all of them false.
    node.Set("IsLeft", side == Side::Left);
    node.Set("IsRight", side == Side::Right);
    node.Set("IsBottom", side == Side::Bottom);
    return &node;
}

}  // namespace Torka
