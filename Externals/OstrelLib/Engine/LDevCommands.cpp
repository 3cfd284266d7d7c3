/*
 * Builds the developer panel's commands from plain descriptions of members and keeps their grid
 * items up to date. The LDevMember factories fill the accessors of one kind, and
 * CommandBase::Create picks the matching command class, hooks up the press and runs Init. Property
 * commands wrap the typed accessors in one variant getter and setter, so check box, label and
 * enumeration read and write the same way. A press goes through LDevPanel::OnCommandPressed to Do,
 * and a property is then read again by Refresh to redraw the item.
 */
#include "Externals/OstrelLib/Engine/LDevCommands.h"

#include "Externals/OstrelLib/Engine/LClickable.h"
#include "Externals/OstrelLib/Engine/LDevPanel.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace OstrelLib::Engine {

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
    // Pairs sort by number first, so EnumCommand steps through ascending values whatever order the
    // caller used.
    std::sort(values.begin(), values.end());
    member.EnumValues = std::move(values);
    member.GetEnum = std::move(get);
    member.SetEnum = std::move(set);
    return member;
}

// ---- The command base

CommandBase::CommandBase(CommandMemberItem item, Host::SceneObject& buttonObj)
    : CommandName(item.Attribute.Name), mButtonObj(buttonObj), mMemberItem(std::move(item))
{
}

std::unique_ptr<CommandBase> CommandBase::Create(const CommandMemberItem& item, Host::SceneObject& buttonObj)
{
    std::unique_ptr<CommandBase> command;
    switch (item.Member.MemberKind) {
    case LDevMember::Kind::Operation:
        command = std::make_unique<ButtonCommand>(item, buttonObj);
        break;
    case LDevMember::Kind::Bool:
        command = std::make_unique<CheckCommand>(item, buttonObj);
        break;
    case LDevMember::Kind::String:
        command = std::make_unique<LabelCommand>(item, buttonObj);
        break;
    case LDevMember::Kind::Enum:
        command = std::make_unique<EnumCommand>(item, buttonObj);
        break;
    case LDevMember::Kind::Other:
        break;
    }
    // Kind Other leaves command empty and ends here, before a press action is set on the item.
    if (!command)
        throw std::invalid_argument("LDevPanel : Not supported member type for " + item.Member.MemberName);
    CommandBase* self = command.get();
    // The action holds a raw pointer, so the command has to live as long as its item can be
    // pressed; LDevPanel keeps it in mCommands. Returning the unique_ptr moves only the ownership,
    // so self stays valid. On an item without a collider SetAction stores nothing and a press does
    // not reach the command.
    LClickable::SetAction(buttonObj, "", [self] { LDevPanel::OnCommandPressed(*self); });
    // Called here and not in the constructor, where a virtual call would not reach the derived
    // class's Init.
    command->Init();
    return command;
}

void CommandBase::SetLabelText(const std::string& text) const
{
    if (Host::SceneObject* button = mButtonObj.Get())
        if (auto* label = LExtenstionScene::FindChild<Host::Label>(*button, "Label"))
            label->Text = text;
}

// ---- Buttons

void ButtonCommand::Init()
{
    SetLabelText(CommandName);
}

void ButtonCommand::Do()
{
    LDevPanel::SetPanelVisible(false, false);
    if (mMemberItem.Member.Invoke)
        mMemberItem.Member.Invoke();
}

// ---- Properties

PropertyCommand::PropertyCommand(CommandMemberItem item, Host::SceneObject& buttonObj)
    : CommandBase(std::move(item), buttonObj)
{
    // The parameter has been moved into the base by now, so the accessors are read from
    // mMemberItem. Each lambda keeps its own copy of the accessor it calls.
    const LDevMember& m = mMemberItem.Member;
    switch (m.MemberKind) {
    case LDevMember::Kind::Bool:
        if (m.GetBool)
            mGetter = [get = m.GetBool] { return PropertyValue{get()}; };
        if (m.SetBool)
            mSetter = [set = m.SetBool](const PropertyValue& v) {
                // A value of another type is ignored, not converted.
                if (const bool* b = std::get_if<bool>(&v))
                    set(*b);
            };
        break;
    case LDevMember::Kind::String:
        if (m.GetText)
            mGetter = [get = m.GetText] { return PropertyValue{get()}; };
        if (m.SetText)
            mSetter = [set = m.SetText](const PropertyValue& v) {
                if (const std::string* s = std::get_if<std::string>(&v))
                    set(*s);
            };
        break;
    case LDevMember::Kind::Enum:
        if (m.GetEnum)
            mGetter = [get = m.GetEnum] { return PropertyValue{get()}; };
        if (m.SetEnum)
            mSetter = [set = m.SetEnum](const PropertyValue& v) {
                if (const int* i = std::get_if<int>(&v))
                    set(*i);
            };
        break;
    // These kinds have no value: getter and setter stay empty.
    case LDevMember::Kind::Operation:
    case LDevMember::Kind::Other:
        break;
    }
}

void CheckCommand::Init()
{
    SetLabelText(CommandName);
    Host::SceneObject* button = mButtonObj.Get();
    const auto* item = button != nullptr ? button->GetComponent<Host::Widget>() : nullptr;
    const float itemWidth = item != nullptr ? item->Width : 0;
    if (button != nullptr) {
        // Positions count from the item's centre. For an itemWidth of 200 the label gets 200 - 50
        // = 150 and the centre -100 + 50 + 75 = 25, so it spans -50 to 100. The frame's centre is
        // -100 + 25 = -75, the middle of the 50 units left free. An item narrower than BoxRoom
        // gives the label width 0.
        if (auto* label = LExtenstionScene::FindChild<Host::Widget>(*button, "Label")) {
            // The label's left edge BoxRoom right of the item's: the box sits in that room.
            label->Width = std::max(0.0f, itemWidth - BoxRoom);
            Host::Vector3 p = label->GetTransform().LocalPosition();
            label->GetTransform().SetLocalPosition(
                {-itemWidth * 0.5f + BoxRoom + label->Width * 0.5f, p.y, p.z});
        }
        if (Host::SceneObject* frame = LExtenstionScene::FindChild(*button, "Frame")) {
            Host::Vector3 p = frame->GetTransform().LocalPosition();
            frame->GetTransform().SetLocalPosition({-itemWidth * 0.5f + BoxRoom * 0.5f, p.y, p.z});
            frame->SetActive(true);
        }
    }
    Refresh();
}

void CheckCommand::Do()
{
    const PropertyValue v = Value();
    const bool* on = std::get_if<bool>(&v);
    // No value counts as false, so without a getter each press writes true.
    SetValue(!(on != nullptr && *on));
    // Reads the property back instead of relying on the written value, so a setter that refuses
    // the change leaves the box showing the real state.
    Refresh();
}

void CheckCommand::Refresh()
{
    const PropertyValue v = Value();
    const bool* on = std::get_if<bool>(&v);
    if (Host::SceneObject* button = mButtonObj.Get())
        if (Host::SceneObject* check = LExtenstionScene::FindChild(*button, "Frame/Check"))
            check->SetActive(on != nullptr && *on);
}

void LabelCommand::Init()
{
    Refresh();
}

void LabelCommand::Do()
{
    // A press does not write the property; it reads it again, for a value that changed since the
    // last redraw.
    Refresh();
}

void LabelCommand::Refresh()
{
    const PropertyValue v = Value();
    const std::string* text = std::get_if<std::string>(&v);
    // No separator is added: the name "Build " with the value "42" shows "Build 42", while "Build"
    // shows "Build42".
    SetLabelText(CommandName + (text != nullptr ? *text : std::string()));
}

// The values come from mMemberItem, which the base has filled, because item is already moved from.
EnumCommand::EnumCommand(CommandMemberItem item, Host::SceneObject& buttonObj)
    : PropertyCommand(std::move(item), buttonObj), mValues(mMemberItem.Member.EnumValues)
{
}

void EnumCommand::Init()
{
    Refresh();
}

void EnumCommand::Do()
{
    if (mValues.empty())
        return;
    const PropertyValue v = Value();
    const int* current = std::get_if<int>(&v);
    // With the values 0, 1 and 2, a current 1 leads to 2, a 2 back to 0, and an unlisted 7 to 0. A
    // missing getter also leads to the first value. The comparison with end() has to come before
    // at + 1, which end() does not allow.
    auto at = current != nullptr ? std::find_if(mValues.begin(), mValues.end(),
                                                [&](const auto& value) { return value.first == *current; })
                                 : mValues.end();
    // After the last value, and for a value outside the list, the first.
    at = at == mValues.end() || at + 1 == mValues.end() ? mValues.begin() : at + 1;
    SetValue(at->first);
    Refresh();
}

void EnumCommand::Refresh()
{
    const PropertyValue v = Value();
    const int* current = std::get_if<int>(&v);
    std::string name;
    if (current != nullptr) {
        auto at = std::find_if(mValues.begin(), mValues.end(),
                               [&](const auto& value) { return value.first == *current; });
        // A number without a listed name is shown as digits. Without a getter the name stays empty
        // and the label ends in "[u][/u]".
        name = at != mValues.end() ? at->second : std::to_string(*current);
    }
    SetLabelText(fmt::format("{0}:[u]{1}[/u]", CommandName, name));
}

}  // namespace OstrelLib::Engine
