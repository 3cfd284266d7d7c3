#include "Externals/OstrelLib/Engine/LDevPanel.h"

#include <algorithm>
#include <stdexcept>

namespace OstrelLib::Engine {

namespace {

struct PanelState
{
    std::vector<std::string> lines;
    std::vector<CommandMemberItem> items;
    bool buttonShown = false;
    bool logShown = false;
};

PanelState& State()
{
    static PanelState state;
    return state;
}

}  // namespace

LDevMember LDevMember::Operation(std::string name, std::optional<LDevCommandAttribute> attribute,
                                 std::function<void()> invoke)
{
    LDevMember member;
    member.MemberName = std::move(name);
    member.Attribute = std::move(attribute);
    member.MemberKind = Kind::Operation;
    member.Invoke = std::move(invoke);
    return member;
}

LDevMember LDevMember::BoolProperty(std::string name, std::optional<LDevCommandAttribute> attribute,
                                    std::function<bool()> get, std::function<void(bool)> set)
{
    LDevMember member;
    member.MemberName = std::move(name);
    member.Attribute = std::move(attribute);
    member.MemberKind = Kind::Bool;
    member.GetBool = std::move(get);
    member.SetBool = std::move(set);
    return member;
}

LDevMember LDevMember::StringProperty(std::string name, std::optional<LDevCommandAttribute> attribute,
                                      std::function<std::string()> get,
                                      std::function<void(const std::string&)> set)
{
    LDevMember member;
    member.MemberName = std::move(name);
    member.Attribute = std::move(attribute);
    member.MemberKind = Kind::String;
    member.GetText = std::move(get);
    member.SetText = std::move(set);
    return member;
}

LDevMember LDevMember::EnumProperty(std::string name, std::optional<LDevCommandAttribute> attribute,
                                    std::vector<std::pair<int, std::string>> values, std::function<int()> get,
                                    std::function<void(int)> set)
{
    LDevMember member;
    member.MemberName = std::move(name);
    member.Attribute = std::move(attribute);
    member.MemberKind = Kind::Enum;
    std::sort(values.begin(), values.end());
    member.EnumValues = std::move(values);
    member.GetEnum = std::move(get);
    member.SetEnum = std::move(set);
    return member;
}

std::vector<CommandMemberItem> LDevPanel::ListCommandItems(const std::vector<LDevMember>& members)
{
    std::vector<CommandMemberItem> items;
    for (const LDevMember& member : members) {
        if (!member.Attribute)
            continue;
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
    State().items = ListCommandItems(members);
    for (const LDevMember& member : members)
        if (member.MemberName == "Init" && member.MemberKind == LDevMember::Kind::Operation && member.Invoke)
            member.Invoke();
}

void LDevPanel::ShowDevButton(bool isShow)
{
    State().buttonShown = isShow;
}
bool LDevPanel::IsDevButtonVisible()
{
    return State().buttonShown;
}
void LDevPanel::ToggleCommandPanel() {}
void LDevPanel::SetPanelVisible(bool, bool) {}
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
    std::pair<std::optional<std::string>, MenuAction> pairs[] = {
        {name1, action1}, {name2, action2},   {name3, action3},   {name4, action4},
        {name5, action5}, {name6, action6},   {name7, action7},   {name8, action8},
        {name9, action9}, {name10, action10}, {name11, action11}, {name12, action12}};
    MenuEntries<MenuAction> entries;
    for (auto& [name, action] : pairs) {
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
void LDevPanel::AddLog(const std::string& msg)
{
    State().lines.push_back(msg);
}
const std::vector<std::string>& LDevPanel::Lines()
{
    return State().lines;
}
void LDevPanel::ClearLog()
{
    State().lines.clear();
}
void LDevPanel::ToggleLogView()
{
    State().logShown = !State().logShown;
}
bool LDevPanel::IsLogVisible()
{
    return State().logShown;
}
void LDevPanel::ShowEnterCode(std::function<void(int)>) {}
void LDevPanel::RenameButton(const std::string&) {}
void LDevPanel::RenameButton(const std::string&, const std::string&) {}
std::vector<std::string> LDevPanel::VisibleLabels()
{
    return {};
}
bool LDevPanel::Press(const std::string&)
{
    return false;
}
bool LDevPanel::SubmitCode(const std::string&)
{
    return false;
}
void LDevPanel::Reset()
{
    State() = PanelState{};
}
void LDevPanel::RefuseRepeated(const std::vector<std::string>& labels)
{
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j)
            if (labels[i] == labels[j])
                throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                            labels[i]);
}
void LDevPanel::ShowPopup(const MenuEntries<MenuAction>&, bool) {}
void LDevPanel::ShowShortText(const std::string&) {}

}  // namespace OstrelLib::Engine
