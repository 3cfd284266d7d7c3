/*
 * Lets the player pick a faction, on a full screen or in a small pop-up, and hands the pick to a
 * callback. On the full screen, Init installs the data node and the swipe frames. After that,
 * button presses and swipes within the chosen alliance both end in OnSelectFactionButton, which
 * changes mSelectedFaction, publishes it, starts the motion and rearranges the frames. Closing
 * reads mSelectedFaction again and reports it behind the fade. The pop-up keeps no selection: it
 * closes on the first press and reports that faction directly.
 */
#include "Scripts/UI/SelectFactionUI.h"

#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/BattleRender/BGMSound.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// The name of Faction::none parses as an enum value but is turned down here, so a caller that gets
// a value can rely on it being a real faction.
std::optional<Faction> ParseFaction(const std::string& name)
{
    const auto faction = OstrelLib::LEnum<Faction>::FromName(name);
    if (!faction.has_value() || *faction == Faction::none)
        return std::nullopt;
    return faction;
}

// The frame and the page tags of each alliance, pages in the battle's order of its factions.
const char* FrameTag(Alliance alliance)
{
    return alliance == Alliance::AN ? "ForceAllianceFrame" : "AxisAllianceFrame";
}

constexpr Alliance kAlliances[] = {Alliance::AN, Alliance::AP};

}  // namespace

// The order matters: the selection and the node must be in place before anything is published, and
// the frames must be registered before the current faction is applied, because ArrangeFrames looks
// them up in mSwipeFrames.
void SelectFactionUI::Init(Nimbra::NimbraDatayard* dataParent, Faction currentFaction, Callback callback)
{
    // 1.1
    mSelectedFaction = currentFaction;
    mCallback = std::move(callback);
    // Without a parent no node is installed and mDatayard stays empty. The publishing methods then
    // do nothing, but the frames are still set up.
    if (dataParent != nullptr) {
        Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), dataParent);
        mDatayard = &node;
        node.Set("SelectFaction",
                 NimbraValue::Function([this](const std::string& name) { OnSelectFactionButton(name); }));
        node.Set("Close", NimbraValue::Function([this] { OnClose(); }));
        const auto& account = GetAccount();
        // Each faction gets a level key, so a label bound to it has a value even without an
        // account or without data for that faction; level 1 stands in then.
        for (Faction faction : BattleUtil::AllFactions) {
            const AccountFaction* data = account != nullptr ? account->GetFactionData(faction) : nullptr;
            node.Set(LobbyUtil::FactionName(faction) + "_FactionLevel",
                     data != nullptr ? data->FactionLevel.Level : 1);
        }
    }
    PublishChoice();
    PublishCategories();
    // 1.2
    if (currentFaction == Faction::none)
        if (const auto& data = GetGameData(); data != nullptr && data->BGMSoundData != nullptr)
            BGMSound::Start(data->BGMSoundData->factionChoiceDefault);
    // 1.3
    OstrelLib::Engine::LUILayerManager* manager = Manager();
    // An alliance whose frame is not found gets no entry in the map. SwipeFrame then returns null
    // for it, and the code that moves frames skips it.
    for (Alliance alliance : kAlliances) {
        auto* frame = Nimbra::NimbraTagFindExt::FindNimbraTag<OstrelLib::Engine::LSwipeFrame>(
            Owner(), FrameTag(alliance));
        if (frame == nullptr)
            continue;
        mSwipeFrames[alliance] = frame;
        // Page numbers start from 0 in both frames, so each callback carries its alliance to tell
        // page 1 of one frame from page 1 of the other.
        frame->Init(manager != nullptr ? manager->UICamera() : nullptr,
                    [this, alliance](int32_t page) { ChangePage(page, alliance); });
        // Pages are added in the order of GetAllianceFactions because ArrangeFrames and ChangePage
        // use a faction's index in that list as its page number. The numbers agree only while
        // every faction of the alliance has its tagged page.
        for (Faction faction : BattleUtil::GetAllianceFactions(alliance))
            if (Host::SceneObject* page = Nimbra::NimbraTagFindExt::FindNimbraTag(
                    Owner(), "SelectFaction" + LobbyUtil::FactionName(faction))) {
                frame->AttachDragSource(*page);
                frame->AddPage(*page);
            }
        // Both frames start disabled. ArrangeFrames enables the one of the chosen alliance, so
        // without a current faction neither is enabled until a button is pressed.
        frame->SetDisabled(true);
    }
    // 1.4
    if (currentFaction != Faction::none)
        OnSelectFactionButton(LobbyUtil::FactionName(currentFaction));
    LobbyUtil::BasicAdjustResolutionAnchor(*this);
    // 1.5
    if (currentFaction != Faction::none)
        mSelectMotion.Start(this, SelectMotion(this, currentFaction));
}

void SelectFactionUI::PublishChoice()
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        node->Set("EnableSelect", mSelectedFaction != Faction::none);
        // The published number is one below the enum value: a faction with the value 3 goes out as
        // 2. The event raised in SelectMotion sends the value unshifted, so the two must not be
        // compared directly.
        node->Set("CurrentFaction", static_cast<int32_t>(mSelectedFaction) - 1);
        node->Set("Faction", LobbyUtil::FactionName(mSelectedFaction));
    }
}

void SelectFactionUI::PublishCategories()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const auto& data = GetGameData();
    if (node == nullptr || data == nullptr || data->BattleDatasheet == nullptr)
        return;
    // Numbering starts at 1 and counts only rows of the selected faction: with matches in the
    // second and fifth rows, those fill "CmdrCategory1" and "CmdrCategory2".
    int32_t n = 0;
    for (const auto& [id, row] : data->BattleDatasheet->CmdrCategoryData)
        if (row != nullptr && row->faction == mSelectedFaction)
            node->Set("CmdrCategory" + std::to_string(++n), row->category);
}

// The common path for buttons, swipes and the faction Init starts with. An unknown name returns
// before the sound, so it leaves no trace.
void SelectFactionUI::OnSelectFactionButton(const std::string& factionName)
{
    const auto faction = ParseFaction(factionName);
    if (!faction.has_value())
        return;
    PlayUISound1();
    // The selection changes before the publishing calls, since both read the member. The old value
    // is kept to tell whether a motion is due and whether this is the first choice.
    const Faction previous = std::exchange(mSelectedFaction, *faction);
    PublishChoice();
    PublishCategories();
    // Pressing the chosen faction again starts no motion. The same holds for the call from Init,
    // which has already stored that faction and therefore starts the motion itself.
    if (previous != mSelectedFaction)
        mSelectMotion.Start(this, SelectMotion(this, previous));
    // This runs even when the selection is unchanged, as Init depends on it to place the frames
    // and enable the right one.
    ArrangeFrames();
}

// Brings the chosen alliance forward at its selected page and puts the other one aside, disabled
// and back on its first page.
void SelectFactionUI::ArrangeFrames()
{
    const Alliance chosen = BattleExtension::Alliance(mSelectedFaction);
    const Alliance other = chosen == Alliance::AN ? Alliance::AP : Alliance::AN;
    const std::vector<Faction> factions = BattleUtil::GetAllianceFactions(chosen);
    if (OstrelLib::Engine::LSwipeFrame* frame = SwipeFrame(chosen)) {
        // The loop index is the page number: if the selected faction is third in the list, the
        // frame slides to page 2.
        for (std::size_t page = 0; page < factions.size(); ++page)
            if (factions[page] == mSelectedFaction)
                frame->SlideToPage(static_cast<int32_t>(page), 0.3f);
        frame->SetDisabled(false);
    }
    if (Host::Transform* tm = AllianceTm(chosen))
        tm->SetLocalPosition(chosen == Alliance::AN ? Host::Vector3{0, 340, 0} : Host::Vector3{0, -285, 0});
    if (OstrelLib::Engine::LSwipeFrame* frame = SwipeFrame(other)) {
        frame->SlideToPage(0, 0);
        frame->SetDisabled(true);
    }
    // The test is on the chosen alliance, not the one being moved. With AN chosen, AP goes to
    // (-165, -335, 0); with AP chosen, AN goes to (-165, 390, 0).
    if (Host::Transform* tm = AllianceTm(other))
        tm->SetLocalPosition(chosen == Alliance::AN ? Host::Vector3{-165, -335, 0}
                                                    : Host::Vector3{-165, 390, 0});
}

// The routine is static and holds a Ref instead of a plain pointer, because the layer can be gone
// when it continues after the wait.
Host::Routine SelectFactionUI::SelectMotion(Host::Ref<SelectFactionUI> self, Faction previous)
{
    // Only a first choice takes this branch: it raises the event with 0, then holds input for 0.3
    // seconds. Init passes the current faction as the previous one, so reopening the screen skips
    // the wait.
    if (previous == Faction::none) {
        LobbyFunc::BlockUI(1.2f);
        if (Nimbra::NimbraDatayard* node = self ? self.Get()->mDatayard.Get() : nullptr)
            node->TriggerEvent("SelectFaction", {0});
        co_yield Host::Wait::Seconds(0.3f);
        LobbyFunc::UnblockUI();
    }
    // The layer is looked up again after the wait, and the block is lifted before this check, so
    // it does not stay on when the check ends the routine.
    SelectFactionUI* ui = self.Get();
    if (ui == nullptr)
        co_return;
    const Faction chosen = ui->mSelectedFaction;
    if (Nimbra::NimbraDatayard* node = ui->mDatayard.Get())
        node->TriggerEvent("SelectFaction", {static_cast<int32_t>(chosen)});
    const std::string sound = "factionChoice" + LobbyUtil::FactionName(chosen);
    LobbyUtil::PlayUISound(sound, sound);
    LobbyUtil::PlayLobbyBGM(chosen);
}

// A swipe in the frame of the other alliance only slides that frame and leaves the selection
// alone. Within the chosen alliance the page becomes the new selection, and a page outside the
// list is ignored.
void SelectFactionUI::ChangePage(int32_t page, Alliance alliance)
{
    if (alliance != BattleExtension::Alliance(mSelectedFaction)) {
        if (OstrelLib::Engine::LSwipeFrame* frame = SwipeFrame(alliance))
            frame->SlideToPage(page, 0.3f);
        return;
    }
    const std::vector<Faction> factions = BattleUtil::GetAllianceFactions(alliance);
    if (page >= 0 && page < static_cast<int32_t>(factions.size()))
        OnSelectFactionButton(LobbyUtil::FactionName(factions[static_cast<std::size_t>(page)]));
}

// Has three outcomes: without a faction the screen stays open and shows a notice, with the lobby's
// own faction it closes without the callback, and otherwise it closes behind the fade and reports
// the choice.
void SelectFactionUI::OnClose()
{
    if (mSelectedFaction == Faction::none) {
        LobbyUtil::ShowNotify(
            LobbyShell::Text("Tutorial.ToolTip.FactionChoice", "Tutorial.ToolTip.FactionChoice"), true);
        return;
    }
    // Without a lobby there is nothing to compare with, so the choice goes on to the fade and the
    // callback.
    if (const ILobbyUI* lobby = Lobby(); lobby != nullptr && lobby->CurrentFaction() == mSelectedFaction) {
        Close(true);
        return;
    }
    LobbyFunc::Fade(
        [self = Host::Ref<SelectFactionUI>(this)] {
            SelectFactionUI* ui = self.Get();
            if (ui == nullptr)
                return;
            // The faction and the callback are copied to locals before Close, so nothing is read
            // from the layer once it has been told to close.
            const Faction chosen = ui->mSelectedFaction;
            Callback callback = ui->mCallback;
            ui->Close(true);
            if (callback)
                callback(chosen);
        },
        {}, 1);
}

Host::Transform* SelectFactionUI::AllianceTm(Alliance alliance) const
{
    Host::SceneObject* tagged =
        Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), OstrelLib::LEnum<Alliance>::ToString(alliance));
    return tagged != nullptr ? &tagged->GetTransform() : nullptr;
}

// Returns null both when Init found no frame for the alliance and when the frame has since been
// destroyed, so callers need just one check.
OstrelLib::Engine::LSwipeFrame* SelectFactionUI::SwipeFrame(Alliance alliance) const
{
    const auto found = mSwipeFrames.find(alliance);
    return found != mSwipeFrames.end() ? found->second.Get() : nullptr;
}

// Adds and places the layer only. The caller still has to call Init, which binds the buttons and
// stores the callback.
SelectFactionPopupUI* SelectFactionPopupUI::OpenAt(OstrelLib::Engine::LUILayerManager* manager,
                                                   Host::SceneObject& owner)
{
    SelectFactionPopupUI* popup = manager != nullptr ? manager->AddLayer<SelectFactionPopupUI>() : nullptr;
    if (popup == nullptr)
        return nullptr;
    if (Host::SceneObject* anchor =
            Nimbra::NimbraTagFindExt::FindNimbraTag(owner, "AnchorSelectFactionPopup")) {
        // The parent is set first because the local position is measured from it; zero then means
        // exactly at the anchor.
        popup->Owner().SetParent(anchor, false);
        popup->Owner().GetTransform().SetLocalPosition(Host::Vector3::Zero());
    }
    return popup;
}

void SelectFactionPopupUI::Init(Nimbra::NimbraDatayard* datayard, Callback onSelectFaction, bool ignoreSame,
                                const std::string& aniName, bool isFriendly)
{
    mOnSelectFaction = std::move(onSelectFaction);
    mIgnoreSame = ignoreSame;
    if (datayard != nullptr) {
        Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), datayard);
        mDatayard = &node;
        node.Set("Close", NimbraValue::Function([this] { OnBackButton(); }));
        node.Set("SelectFaction",
                 NimbraValue::Function([this](const std::string& name) { OnSelectFaction(name); }));
        node.Set("IsFriendly", isFriendly);
    }
    if (auto* clips = Owner().GetComponent<Host::ClipPlayer>())
        clips->Play(aniName);
}

void SelectFactionPopupUI::OnSelectFaction(const std::string& factionName)
{
    Close(false);
    const auto faction = ParseFaction(factionName);
    if (!faction.has_value())
        return;
    // Without a lobby the current faction is unknown, so the choice is passed on even when
    // ignoreSame was asked for.
    if (mIgnoreSame)
        if (const ILobbyUI* lobby = Lobby(); lobby != nullptr && lobby->CurrentFaction() == *faction)
            return;
    if (mOnSelectFaction)
        mOnSelectFaction(*faction);
}

}  // namespace Torka
