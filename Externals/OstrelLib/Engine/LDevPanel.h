// The developer panel: a layer on the other-layers list (the boot opens it at depth 1000 as "DevPanel")
// with a toggle button, a paged grid of the command class's listed members, a one-column popup menu, a
// log view, a short message and a numeric code entry. There is one instance; its operations are static.
// The log keeps the lines it was given, in order, whether or not the layer exists or is open.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

#include <fmt/format.h>

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace OstrelLib::Engine {

// How a listed member of a command class is placed in the panel's grid.
struct LDevCommandAttribute
{
    explicit LDevCommandAttribute(std::string name) : Name(std::move(name)) {}

    std::string Name;
    bool Sticker = false;
    bool LineBreak = false;
    bool PageBreak = false;
    std::string PlaceAfter;
};

// One static member of a command class. Without reflection the class lists its members itself:
// operations first, then properties, each in declaration order; members without an attribute are listed
// too (the panel calls the one named "Init" after building the grid).
struct LDevMember
{
    enum class Kind
    {
        Operation,
        Bool,
        String,
        Enum,
        Other,
    };

    std::string MemberName;
    std::optional<LDevCommandAttribute> Attribute;
    Kind MemberKind = Kind::Other;
    std::function<void()> Invoke;
    // Property accessors; either may be missing.
    std::function<bool()> GetBool;
    std::function<void(bool)> SetBool;
    std::function<std::string()> GetText;
    std::function<void(const std::string&)> SetText;
    std::function<int()> GetEnum;
    std::function<void(int)> SetEnum;
    std::vector<std::pair<int, std::string>> EnumValues;  // every value with its name, sorted by value

    static LDevMember Operation(std::string name, std::optional<LDevCommandAttribute> attribute,
                                std::function<void()> invoke);
    static LDevMember BoolProperty(std::string name, std::optional<LDevCommandAttribute> attribute,
                                   std::function<bool()> get, std::function<void(bool)> set);
    static LDevMember StringProperty(std::string name, std::optional<LDevCommandAttribute> attribute,
                                     std::function<std::string()> get,
                                     std::function<void(const std::string&)> set);
    static LDevMember EnumProperty(std::string name, std::optional<LDevCommandAttribute> attribute,
                                   std::vector<std::pair<int, std::string>> values, std::function<int()> get,
                                   std::function<void(int)> set);
};

struct CommandMemberItem
{
    LDevCommandAttribute Attribute;
    LDevMember Member;
};

class LDevPanel : public Host::Cloneable<LDevPanel, LUILayerBase>
{
public:
    L_UI_LAYER(LDevPanel)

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
    // entry's index and value. "---" labels break the line, "*heading*" labels are inert headings.
    template <class T>
    static void PopupMenu(const MenuEntries<T>& entries,
                          std::type_identity_t<std::function<void(int, const T&)>> callback,
                          bool hideMainPanel = false)
    {
        MenuEntries<MenuAction> actions;
        actions.reserve(entries.size());
        for (size_t i = 0; i < entries.size(); ++i)
            actions.emplace_back(entries[i].first, [callback, value = entries[i].second, i] {
                if (callback)
                    callback(static_cast<int>(i), value);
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

private:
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
