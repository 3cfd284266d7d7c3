// The developer panel: a layer on the other-layers list (the boot opens it at depth 1000 as "DevPanel")
// with a toggle button, a paged grid of the command class's listed members, a one-column popup menu, a
// log view, a short message and a numeric code entry. There is one instance; its operations are static
// and do nothing without it, but the log and the toggle button's state are kept for it: the log keeps
// the lines it was given, in order (the latest LogCapacity), whether or not the layer exists or is open.
// Template objects below the layer: "DevButton", "Commands" with "Panel" and "Popup/Panel" (each panel's
// first child the item template with "Label" and "Frame/Check", and a "ScrollBar"), "LogView" (a text
// list and "Close"), "ShortMessage" with "Label", and "EnterCode" (an input field).
#pragma once

#include "Externals/OstrelLib/Engine/LDevCommands.h"
#include "Externals/OstrelLib/Engine/LDevPanelLayout.h"
#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Host/Object.h"

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace OstrelLib::Engine {

class LDevPanel : public Host::Cloneable<LDevPanel, LUILayerBase>
{
public:
    L_UI_LAYER(LDevPanel)

    static constexpr float ShortMessageSeconds = 4;
    static constexpr int32_t PanelMargin = 15;
    static constexpr std::size_t LogCapacity = 1000;
    static constexpr const char* LogStartLine = "Grisholm : Logging started.";

    // Template settings: the two toggle-button textures and the grid's columns (below 2: one).
    std::string DogFootImage;
    std::string CatFootImage;
    int32_t Columns = 1;
    int32_t ButtonMarginX = 20;
    int32_t ButtonMarginY = 5;
    OSTREL_RECORD(LDevPanel, (DogFootImage)(CatFootImage)(Columns))

    // Each becomes the one instance.
    LDevPanel();
    LDevPanel(const LDevPanel& other);
    ~LDevPanel() override;
    bool FullScreenUI() const override { return true; }
    static LDevPanel* Instance() { return mInst.Get(); }

    template <class T> using MenuEntries = std::vector<std::pair<std::string, T>>;
    using MenuAction = std::function<void()>;

    // Builds the grid from the command class's members (C::DevMembers()), then calls its "Init".
    template <class C> static void Init() { Init(C::DevMembers()); }
    static void Init(const std::vector<LDevMember>& members);

    // The listed members in grid order: attribute-carrying members, PlaceAfter applied.
    static std::vector<CommandMemberItem> ListCommandItems(const std::vector<LDevMember>& members);

    static void ShowDevButton(bool isShow);
    static bool IsDevButtonVisible();
    static bool DevButtonShown() { return IsDevButtonVisible(); }
    static void ToggleCommandPanel();
    static void SetPanelVisible(bool commandPanel, bool popupPanel);

    // The core popup: entries in the given order; a press closes the panel, then calls back with the
    // entry's index and value. A label beginning "---" breaks the line and takes no index; a label
    // "*heading*" is an inert heading that takes one. Two equal labels throw before anything is shown;
    // hideMainPanel hides the grid under the popup.
    template <class T>
    static void PopupMenu(const MenuEntries<T>& entries,
                          std::type_identity_t<std::function<void(int, const T&)>> callback,
                          bool hideMainPanel = false)
    {
        MenuEntries<IndexedAction> actions;
        actions.reserve(entries.size());
        for (const auto& entry : entries)
            actions.emplace_back(entry.first, [callback, value = entry.second](int index) {
                if (callback)
                    callback(index, value);
            });
        ShowPopup(actions, hideMainPanel);
    }
    // Each value's text form is its label; two equal labels throw before anything is shown.
    template <class T>
    static void PopupMenu(const std::vector<T>& values,
                          std::type_identity_t<std::function<void(int, const T&)>> callback,
                          bool hideMainPanel = false)
    {
        MenuEntries<T> entries;
        for (const T& value : values)
            entries.emplace_back(fmt::format("{}", value), value);
        RefuseRepeatedLabels(entries);
        PopupMenu<T>(entries, std::move(callback), hideMainPanel);
    }
    static void PopupMenu(const MenuEntries<MenuAction>& actions, bool hideMainPanel = false);
    // Up to twelve (name, action) pairs; a missing name is skipped, a repeated one replaces the earlier
    // pair's action in its place; the grid stays visible.
    static void PopupMenu(std::optional<std::string> name1, MenuAction action1,
                          std::optional<std::string> name2 = {}, MenuAction action2 = {},
                          std::optional<std::string> name3 = {}, MenuAction action3 = {},
                          std::optional<std::string> name4 = {}, MenuAction action4 = {},
                          std::optional<std::string> name5 = {}, MenuAction action5 = {},
                          std::optional<std::string> name6 = {}, MenuAction action6 = {},
                          std::optional<std::string> name7 = {}, MenuAction action7 = {},
                          std::optional<std::string> name8 = {}, MenuAction action8 = {},
                          std::optional<std::string> name9 = {}, MenuAction action9 = {},
                          std::optional<std::string> name10 = {}, MenuAction action10 = {},
                          std::optional<std::string> name11 = {}, MenuAction action11 = {},
                          std::optional<std::string> name12 = {}, MenuAction action12 = {});

    static void AddLog(const std::string& msg);
    static const std::vector<std::string>& Lines();
    static void ClearLog();
    static void ToggleLogView();
    static bool IsLogVisible();

    // Formats with {0}-style placeholders and shows the text for 4 s.
    template <class... Args> static void ShowShortMessage(const std::string& format, Args&&... args)
    {
        ShowShortText(fmt::format(fmt::runtime(format), std::forward<Args>(args)...));
    }
    static void ShowEnterCode(std::function<void(int)> onCallback);
    static void RenameButton(const std::string& name);
    static void RenameButton(const std::string& oldName, const std::string& name);
    static void EnsureInit() {}

    // The labels of the grid items and popup entries shown now, in placing order, and a press on the
    // shown one with this label (false when none shows it). Tools and tests drive the panel with them.
    static std::vector<std::string> VisibleLabels();
    static bool Press(const std::string& label);
    // Submits the shown code entry with this text (false when it is not shown).
    static bool SubmitCode(const std::string& text);

    // Forgets the log and the button state (tests).
    static void Reset();

    // The toggle button's texture: the cat foot or the dog foot (a missing one changes nothing).
    void SetCatFoot(bool cat);
    const PanelLayout* CommandPanel() const { return mCommandPanel.get(); }
    const PanelLayout* PopupPanel() const { return mPopupPanel.get(); }
    const std::vector<std::unique_ptr<CommandBase>>& Commands() const { return mCommands; }
    CommandBase* ActiveCommand() const { return mActiveCmd; }

    static inline std::function<void()> OnDevButtonShown;

private:
    friend class CommandBase;
    using IndexedAction = std::function<void(int)>;

    static void OnCommandPressed(CommandBase& command);
    void Build(const std::vector<CommandMemberItem>& items);
    void DestroyItems();
    void SubmitEnteredCode();
    // The shown items of both areas in placing order: stickers, pages, popup entries.
    std::vector<Host::SceneObject*> ShownItems() const;
    static void ShowPopup(const MenuEntries<IndexedAction>& actions, bool hideMainPanel);

    static Host::Ref<LDevPanel> mInst;
    Host::Ref<Host::SceneObject> mDevButton;
    Host::Ref<Host::SceneObject> mCommandObj;
    std::unique_ptr<PanelLayout> mCommandPanel;
    std::unique_ptr<PanelLayout> mPopupPanel;
    Host::Ref<Host::SceneObject> mLogView;
    Host::Ref<Host::TextList> mLogTextList;
    std::vector<std::unique_ptr<CommandBase>> mCommands;
    CommandBase* mActiveCmd = nullptr;
    LRoutine mShortMessageRoutine;
    Host::Ref<Host::SceneObject> mShortMessage;
    Host::Ref<Host::InputField> mEnterCode;
    std::function<void(int)> mEnterCodeCallback;

    template <class T> static void RefuseRepeatedLabels(const MenuEntries<T>& entries)
    {
        std::vector<std::string> labels;
        for (const auto& entry : entries)
            labels.push_back(entry.first);
        RefuseRepeated(labels);
    }
    static void RefuseRepeated(const std::vector<std::string>& labels);
    static void ShowPopup(const MenuEntries<MenuAction>& actions, bool hideMainPanel);
    static void ShowShortText(const std::string& text);
};

}  // namespace OstrelLib::Engine
