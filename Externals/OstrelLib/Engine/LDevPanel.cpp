/*
 * Runs the developer panel: a paged grid of commands, a popup menu, a log view, a short message
 * and a code entry field. Init turns members into items, and Build binds them to the objects found
 * below the panel's owner. The static calls look the current panel up through mInst and leave the
 * screen alone when there is none. Log lines, items and the button's state live in Kept(), outside
 * the panel, so they outlast it. Grid and popup are shown and hidden together through
 * SetPanelVisible, and a popup entry's action runs after both are closed.
 */
#include "Externals/OstrelLib/Engine/LDevPanel.h"

#include "Externals/OstrelLib/Engine/LClickable.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Host/AssetStore.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace OstrelLib::Engine {

namespace {

// What the panel keeps for the whole run, with or without its layer.
struct DevPanelKept
{
    // Oldest first; AddLog cuts the list to LogCapacity.
    std::vector<std::string> lines;
    std::vector<CommandMemberItem> items;
    // Written by ShowDevButton and applied by Build, so a choice made before the panel exists
    // still takes effect.
    bool buttonShown = false;
};

DevPanelKept& Kept()
{
    static DevPanelKept kept;
    return kept;
}

// Runs during static initialization, so the asset store learns the component's name without an
// explicit call. The constructor mentions the constant to keep it in use.
const bool kDevPanelRegistered = [] {
    Host::AssetStore::RegisterComponent<LDevPanel>("LDevPanel");
    return true;
}();

// A heading's colour: light blue.
constexpr Host::Color kDevPanelHeadingColor{157 / 255.0f, 200 / 255.0f, 1, 1};

// Decimal text as an int: surrounding blanks and one sign allowed; anything else, and a number out of
// range, gives 0.
int ParseDevPanelCode(const std::string& text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    if (begin < end && text[begin] == '+')
        ++begin;
    int value = 0;
    // from_chars takes a minus but no plus, so a plus is skipped above. It also stops without an
    // error at the first foreign character, so at must equal the end: " +42 " gives 42 and "-7"
    // gives -7, while "12a", an empty text and "99999999999" give 0. A typed 0 looks the same as a
    // failure.
    const auto [at, error] = std::from_chars(text.data() + begin, text.data() + end, value);
    return error == std::errc() && at == text.data() + end && begin < end ? value : 0;
}

std::string DevPanelItemLabel(Host::SceneObject& item)
{
    const auto* label = LExtenstionScene::FindChild<Host::Label>(item, "Label");
    return label != nullptr ? label->Text : std::string();
}

}  // namespace

Host::Ref<LDevPanel> LDevPanel::mInst;

LDevPanel::LDevPanel()
{
    (void)kDevPanelRegistered;
    mInst = this;
}

LDevPanel::LDevPanel(const LDevPanel& other)
    : Cloneable(other), DogFootImage(other.DogFootImage), CatFootImage(other.CatFootImage),
      Columns(other.Columns), ButtonMarginX(other.ButtonMarginX), ButtonMarginY(other.ButtonMarginY)
{
    // Only the settings are copied. Commands, layouts and object references belong to the other
    // panel's objects, so the copy needs its own Build. The static calls reach the copy from here
    // on.
    mInst = this;
}

LDevPanel::~LDevPanel() = default;

std::vector<CommandMemberItem> LDevPanel::ListCommandItems(const std::vector<LDevMember>& members)
{
    std::vector<CommandMemberItem> items;
    for (const LDevMember& member : members) {
        if (!member.Attribute)
            continue;
        // Without a match the item goes to the end. Only items already placed are searched, so a
        // PlaceAfter that names a later member changes nothing. With A and B placed, C after A
        // gives A, C, B, and then D after A gives A, D, C, B.
        auto at = items.end();
        if (!member.Attribute->PlaceAfter.empty()) {
            const std::string& target = member.Attribute->PlaceAfter;
            auto found = std::find_if(items.begin(), items.end(), [&](const CommandMemberItem& item) {
                return item.Member.MemberName == target || item.Attribute.Name == target;
            });
            if (found != items.end())
                at = found + 1;
        }
        items.insert(at, CommandMemberItem{*member.Attribute, member});
    }
    return items;
}

void LDevPanel::Init(const std::vector<LDevMember>& members)
{
    Kept().items = ListCommandItems(members);
    if (LDevPanel* panel = mInst.Get())
        panel->Build(Kept().items);
    // Comes after Build, so the operation named "Init" finds the grid in place. It runs without a
    // panel too, and needs no attribute.
    for (const LDevMember& member : members)
        if (member.MemberName == "Init" && member.MemberKind == LDevMember::Kind::Operation && member.Invoke)
            member.Invoke();
}

void LDevPanel::DestroyItems()
{
    // mActiveCmd points at a command owned by mCommands, so it is reset before they are deleted;
    // RenameButton would otherwise follow a dangling pointer.
    mActiveCmd = nullptr;
    mCommands.clear();
    for (const char* path : {"Commands/Panel", "Commands/Popup/Panel"}) {
        Host::SceneObject* panel = LExtenstionScene::FindChild(Owner(), path);
        if (panel == nullptr)
            continue;
        // The child at index 0 and the scroll bar stay for the next build.
        for (Host::SceneObject* child : LExtenstionScene::Children(*panel))
            if (child->SiblingIndex() > 0 && child->Name() != "ScrollBar") {
                // Hidden first, so the item is out of sight even if its removal takes effect
                // later.
                child->SetActive(false);
                LExtenstionScene::Destroy(*child);
            }
    }
}

void LDevPanel::Build(const std::vector<CommandMemberItem>& items)
{
    // A second build starts from an empty grid.
    if (mCommandPanel)
        DestroyItems();

    mDevButton = LExtenstionScene::FindChild(Owner(), "DevButton");
    LClickable::SetAction(Owner(), "DevButton", [] { ToggleCommandPanel(); });
    SetCatFoot(false);
    if (Host::SceneObject* button = mDevButton.Get())
        button->SetActive(Kept().buttonShown);

    mCommandObj = LExtenstionScene::FindChild(Owner(), "Commands");
    Host::SceneObject* commands = mCommandObj.Get();
    if (commands != nullptr) {
        // A press on Commands itself closes grid and popup; one on its Panel keeps the grid and
        // closes only the popup.
        LClickable::SetAction(*commands, "", [] { SetPanelVisible(false, false); });
        LClickable::SetAction(*commands, "Panel", [] { SetPanelVisible(true, false); });
        mCommandPanel =
            std::make_unique<PanelLayout>(*commands, Columns, ButtonMarginX, ButtonMarginY, PanelMargin);
        if (Host::SceneObject* popup = LExtenstionScene::FindChild(*commands, "Popup"))
            mPopupPanel = std::make_unique<PanelLayout>(*popup, 1, ButtonMarginX, ButtonMarginY, PanelMargin);
        mCommandPanel->SetVisible(false);
        if (mPopupPanel)
            mPopupPanel->SetVisible(false);

        // Stickers go first, so that AttachToBottom fixes them before the other items are laid
        // out. mCommands therefore has the stickers in front too, whatever the order of items.
        for (const bool stickers : {true, false}) {
            bool placed = false;
            for (const CommandMemberItem& item : items) {
                if (item.Attribute.Sticker != stickers)
                    continue;
                if (Host::SceneObject* cell = mCommandPanel->AddItem(&item.Attribute))
                    mCommands.push_back(CommandBase::Create(item, *cell));
                placed = true;
            }
            // Without stickers no row is taken from paging.
            if (stickers && placed)
                mCommandPanel->AttachToBottom();
        }
        mCommandPanel->UpdateScroll();
    }

    mLogView = LExtenstionScene::FindChild(Owner(), "LogView");
    if (Host::SceneObject* log = mLogView.Get()) {
        const auto lists = log->GetComponentsInChildren<Host::TextList>(true);
        mLogTextList = lists.empty() ? nullptr : lists.front();
        if (Host::TextList* list = mLogTextList.Get()) {
            // Refilled from the kept lines, so the view also shows what was logged before this
            // build, and a second build does not double it.
            list->Clear();
            for (const std::string& line : Kept().lines)
                list->Add(line);
            list->SetScrollValue(1);
        }
        LClickable::SetAction(*log, "Close", [] { ToggleLogView(); });
    }
    // Comes after the refill, when mLogTextList is set, so the line enters the kept lines and the
    // list once each.
    AddLog(LogStartLine);

    mShortMessage = LExtenstionScene::FindChild(Owner(), "ShortMessage");
    mEnterCode = LExtenstionScene::FindChild<Host::InputField>(Owner(), "EnterCode");
    if (Host::InputField* input = mEnterCode.Get()) {
        // Assigned and not appended, so a second build does not submit a code twice. The panel is
        // looked up on each call because a captured this could be gone by then.
        input->onSubmit = {[] {
            if (LDevPanel* panel = mInst.Get())
                panel->SubmitEnteredCode();
        }};
        input->Owner().SetActive(false);
    }
}

void LDevPanel::SetCatFoot(bool cat)
{
    const std::string& texture = cat ? CatFootImage : DogFootImage;
    Host::SceneObject* button = mDevButton.Get();
    auto* image = button != nullptr ? button->GetComponent<Host::UIImage>() : nullptr;
    // An empty name leaves the picture as it is.
    if (image != nullptr && !texture.empty())
        image->Texture = texture;
}

void LDevPanel::OnCommandPressed(CommandBase& command)
{
    // Set before Do, so a RenameButton call inside the operation reaches the pressed button. It
    // stays set afterwards, so an entry of a popup opened by the command can still rename it.
    if (LDevPanel* panel = mInst.Get())
        panel->mActiveCmd = &command;
    command.Do();
}

void LDevPanel::ShowDevButton(bool isShow)
{
    Kept().buttonShown = isShow;
    if (LDevPanel* panel = mInst.Get())
        if (Host::SceneObject* button = panel->mDevButton.Get())
            button->SetActive(isShow);
    // Runs on each call with true, even if the button was already shown.
    if (isShow && OnDevButtonShown)
        OnDevButtonShown();
}

bool LDevPanel::IsDevButtonVisible()
{
    const LDevPanel* panel = mInst.Get();
    const Host::SceneObject* button = panel != nullptr ? panel->mDevButton.Get() : nullptr;
    // An existing button answers with its real state, false under a hidden parent; otherwise the
    // kept choice answers.
    return button != nullptr ? button->ActiveInHierarchy() : Kept().buttonShown;
}

void LDevPanel::ToggleCommandPanel()
{
    LDevPanel* panel = mInst.Get();
    if (panel == nullptr || !panel->mCommandPanel)
        return;
    SetPanelVisible(!panel->mCommandPanel->IsVisible(), false);
}

void LDevPanel::SetPanelVisible(bool commandPanel, bool popupPanel)
{
    LDevPanel* panel = mInst.Get();
    if (panel == nullptr || !panel->mCommandPanel)
        return;
    // The popup lies below the same Commands object as the grid, so asking for the popup alone,
    // (false, true), makes both layouts visible.
    panel->mCommandPanel->SetVisible(commandPanel || popupPanel);
    if (panel->mPopupPanel)
        panel->mPopupPanel->SetVisible(popupPanel);
    // A popup may have hidden the grid.
    if (Host::SceneObject* grid = panel->mCommandPanel->PanelObject())
        grid->SetActive(true);
}

void LDevPanel::PopupMenu(const MenuEntries<MenuAction>& actions, bool hideMainPanel)
{
    ShowPopup(actions, hideMainPanel);
}

void LDevPanel::PopupMenu(
    std::optional<std::string> name1, MenuAction action1, std::optional<std::string> name2,
    MenuAction action2, std::optional<std::string> name3, MenuAction action3,
    std::optional<std::string> name4, MenuAction action4, std::optional<std::string> name5,
    MenuAction action5, std::optional<std::string> name6, MenuAction action6,
    std::optional<std::string> name7, MenuAction action7, std::optional<std::string> name8,
    MenuAction action8, std::optional<std::string> name9, MenuAction action9,
    std::optional<std::string> name10, MenuAction action10, std::optional<std::string> name11,
    MenuAction action11, std::optional<std::string> name12, MenuAction action12)
{
    // A repeated name keeps its first place but takes the last action: A, B, A with f, g, h gives
    // A with h, then B with g. Separators are names too, so two "---" become one; "---" and "---2"
    // stay apart. A missing name is skipped without ending the list.
    std::pair<std::optional<std::string>, MenuAction> pairs[] = {
        {name1, action1}, {name2, action2},   {name3, action3},   {name4, action4},
        {name5, action5}, {name6, action6},   {name7, action7},   {name8, action8},
        {name9, action9}, {name10, action10}, {name11, action11}, {name12, action12}};
    MenuEntries<MenuAction> entries;
    for (auto& pair : pairs) {
        const std::optional<std::string>& name = pair.first;
        MenuAction& action = pair.second;
        if (!name)
            continue;
        auto same =
            std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == *name; });
        if (same != entries.end())
            same->second = std::move(action);
        else
            entries.emplace_back(*name, std::move(action));
    }
    ShowPopup(entries, false);
}

void LDevPanel::ShowPopup(const MenuEntries<MenuAction>& actions, bool hideMainPanel)
{
    MenuEntries<IndexedAction> indexed;
    indexed.reserve(actions.size());
    // The wrapper drops the index. It tests the action itself, because the wrapper is not empty
    // even when the action is.
    for (const auto& entry : actions)
        indexed.emplace_back(entry.first, [action = entry.second](int) {
            if (action)
                action();
        });
    ShowPopup(indexed, hideMainPanel);
}

void LDevPanel::ShowPopup(const MenuEntries<IndexedAction>& actions, bool hideMainPanel)
{
    // Comes before any change, so a refused list leaves an open popup as it was.
    RefuseRepeatedLabels(actions);
    EnsureInit();
    LDevPanel* panel = mInst.Get();
    if (panel == nullptr || !panel->mPopupPanel)
        return;
    PanelLayout& popup = *panel->mPopupPanel;
    popup.ClearContents();
    SetPanelVisible(true, true);
    // Has to follow SetPanelVisible, which turns the grid object on again.
    if (hideMainPanel)
        if (Host::SceneObject* grid = panel->mCommandPanel->PanelObject())
            grid->SetActive(false);
    // Counts headings but not separators: for "*Game*", "---", "Win", "Lose" the action of Win
    // gets 1 and that of Lose gets 2.
    int index = 0;
    for (const auto& entry : actions) {
        const std::string& label = entry.first;
        const IndexedAction& action = entry.second;
        if (label.starts_with("---")) {
            popup.LineBreak();
            continue;
        }
        Host::SceneObject* cell = popup.AddItem();
        if (cell == nullptr)
            continue;
        // "*Game*" becomes the heading "Game": six characters, of which substr(1, 4) is kept. A
        // heading gets no press action and ends its row.
        const bool heading = label.size() >= 1 && label.front() == '*' && label.back() == '*';
        if (heading) {
            // A lone "*" is a heading without text.
            const std::string text = label.size() >= 2 ? label.substr(1, label.size() - 2) : std::string();
            SetLabel(cell, "Label", text, kDevPanelHeadingColor);
            popup.LineBreak();
        } else {
            SetLabel(cell, "Label", label);
            // Action and index are captured by value, since the caller's list may be gone when the
            // item is pressed. The panel closes before the action runs; in the other order it
            // would close a popup that the action has just opened.
            LClickable::SetAction(*cell, "", [action, index] {
                SetPanelVisible(false, false);
                if (action)
                    action(index);
            });
        }
        ++index;
    }
    popup.UpdateScroll();
}

void LDevPanel::AddLog(const std::string& msg)
{
    std::vector<std::string>& lines = Kept().lines;
    lines.push_back(msg);
    // Drops the oldest lines, as many as exceed the capacity.
    if (lines.size() > LogCapacity)
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(lines.size() - LogCapacity));
    if (LDevPanel* panel = mInst.Get())
        if (Host::TextList* list = panel->mLogTextList.Get())
            list->Add(msg);
}

const std::vector<std::string>& LDevPanel::Lines()
{
    // The live list and not a copy: a later AddLog or ClearLog changes it and can invalidate the
    // caller's iterators.
    return Kept().lines;
}

void LDevPanel::ClearLog()
{
    Kept().lines.clear();
    if (LDevPanel* panel = mInst.Get())
        if (Host::TextList* list = panel->mLogTextList.Get())
            list->Clear();
}

void LDevPanel::ToggleLogView()
{
    if (LDevPanel* panel = mInst.Get())
        if (Host::SceneObject* log = panel->mLogView.Get())
            LExtenstionScene::ToggleActive(*log);
}

bool LDevPanel::IsLogVisible()
{
    const LDevPanel* panel = mInst.Get();
    const Host::SceneObject* log = panel != nullptr ? panel->mLogView.Get() : nullptr;
    // Looks at the log view's own flag, whatever the state of its parents.
    return log != nullptr && log->ActiveSelf();
}

void LDevPanel::ShowShortText(const std::string& text)
{
    LDevPanel* panel = mInst.Get();
    Host::SceneObject* message = panel != nullptr ? panel->mShortMessage.Get() : nullptr;
    if (message == nullptr)
        return;
    message->SetActive(true);
    SetLabel(message, "Label", text);
    // The timer keeps a Ref and not a pointer, since the object may be gone before the time is up.
    const Host::Ref<Host::SceneObject> ref = message;
    // A new message restarts the time.
    panel->mShortMessageRoutine.DelayedCall(panel, ShortMessageSeconds, [ref] {
        if (Host::SceneObject* shown = ref.Get())
            shown->SetActive(false);
    });
}

void LDevPanel::ShowEnterCode(std::function<void(int)> onCallback)
{
    LDevPanel* panel = mInst.Get();
    Host::InputField* input = panel != nullptr ? panel->mEnterCode.Get() : nullptr;
    if (input == nullptr)
        return;
    // Replaces the callback of an earlier prompt, even one that is still open.
    panel->mEnterCodeCallback = std::move(onCallback);
    input->SetValue("");
    input->Owner().SetActive(true);
}

void LDevPanel::SubmitEnteredCode()
{
    Host::InputField* input = mEnterCode.Get();
    if (input == nullptr)
        return;
    // Unreadable text does not cancel the entry; the callback gets 0.
    const int code = ParseDevPanelCode(input->Value());
    input->HideKeyboard();
    input->Owner().SetActive(false);
    // Called through a copy, because the callback may call ShowEnterCode, which overwrites
    // mEnterCodeCallback while it runs. The field is hidden beforehand, so a prompt opened from
    // the callback stays open.
    if (const auto callback = mEnterCodeCallback)
        callback(code);
}

void LDevPanel::RenameButton(const std::string& name)
{
    const LDevPanel* panel = mInst.Get();
    // Changes the shown text but not CommandName, so a command whose Refresh rewrites the label,
    // such as an enumeration, returns to its old name at the next redraw.
    if (panel != nullptr && panel->mActiveCmd != nullptr)
        SetLabel(panel->mActiveCmd->ButtonObj(), "Label", name);
}

void LDevPanel::RenameButton(const std::string& oldName, const std::string& name)
{
    const LDevPanel* panel = mInst.Get();
    if (panel == nullptr)
        return;
    // Compares CommandName and not the shown text, so a button renamed before is still found under
    // its first name. Only the first match changes.
    for (const auto& command : panel->mCommands)
        if (command->CommandName == oldName) {
            SetLabel(command->ButtonObj(), "Label", name);
            return;
        }
}

// Lists grid items before popup items, and in each the attached ones before the pages.
// ActiveInHierarchy drops items below a hidden parent, so a closed panel adds nothing.
std::vector<Host::SceneObject*> LDevPanel::ShownItems() const
{
    std::vector<Host::SceneObject*> shown;
    const auto collect = [&shown](const std::vector<Host::Ref<Host::SceneObject>>& objects) {
        for (const auto& ref : objects)
            if (Host::SceneObject* object = ref.Get(); object != nullptr && object->ActiveInHierarchy())
                shown.push_back(object);
    };
    for (const PanelLayout* layout : {mCommandPanel.get(), mPopupPanel.get()}) {
        if (layout == nullptr)
            continue;
        collect(layout->Attached());
        for (const auto& page : layout->Pages())
            collect(page);
    }
    return shown;
}

std::vector<std::string> LDevPanel::VisibleLabels()
{
    std::vector<std::string> labels;
    if (const LDevPanel* panel = mInst.Get())
        for (Host::SceneObject* item : panel->ShownItems())
            labels.push_back(DevPanelItemLabel(*item));
    return labels;
}

bool LDevPanel::Press(const std::string& label)
{
    const LDevPanel* panel = mInst.Get();
    if (panel == nullptr)
        return false;
    for (Host::SceneObject* item : panel->ShownItems()) {
        // The shown text must match exactly, markup included, as in "Speed:[u]Fast[/u]". With the
        // grid open behind a popup, a label found in both hits the grid's item.
        if (DevPanelItemLabel(*item) != label)
            continue;
        // Headings have no press listener.
        if (auto* clickable = item->GetComponent<LClickable>()) {
            clickable->OnClick();
            // Leaves the loop at once, because the action may have removed the items that the list
            // points to.
            return true;
        }
    }
    return false;
}

bool LDevPanel::SubmitCode(const std::string& text)
{
    const LDevPanel* panel = mInst.Get();
    Host::InputField* input = panel != nullptr ? panel->mEnterCode.Get() : nullptr;
    // A closed field is refused, since the callback of the last prompt stays stored and would run
    // again.
    if (input == nullptr || !input->Owner().ActiveInHierarchy())
        return false;
    input->SetValue(text);
    input->Submit();
    return true;
}

void LDevPanel::Reset()
{
    // Empties only what outlasts a panel; an existing panel keeps its commands and its texts.
    Kept() = DevPanelKept{};
}

void LDevPanel::RefuseRepeated(const std::vector<std::string>& labels)
{
    // Compares each pair by exact text and throws at the first repeat, so "---" twice is refused,
    // while "---" and "---2" pass.
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j)
            if (labels[i] == labels[j])
                throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                            labels[i]);
}

}  // namespace OstrelLib::Engine
