// The developer panel's listed members and the commands made of them: a parameterless operation is a
// button, a bool property a check box, a string property a label and an enumeration property a button
// that cycles through the values. Each command lives on one grid item and redraws it.
#pragma once

#include "Host/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Host {
class SceneObject;
}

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

class CommandBase
{
public:
    CommandBase(CommandMemberItem item, Host::SceneObject& buttonObj);
    virtual ~CommandBase() = default;
    CommandBase(const CommandBase&) = delete;
    CommandBase& operator=(const CommandBase&) = delete;

    virtual void Init() {}
    virtual void Do() {}
    virtual void Refresh() {}

    // The command of the member's kind on the grid item: a press on the item makes it the panel's active
    // command and calls Do; Init has run. Any other kind throws std::invalid_argument
    // "LDevPanel : Not supported member type for <member name>".
    static std::unique_ptr<CommandBase> Create(const CommandMemberItem& item, Host::SceneObject& buttonObj);

    Host::SceneObject* ButtonObj() const { return mButtonObj.Get(); }
    const CommandMemberItem& MemberItem() const { return mMemberItem; }

    std::string CommandName;

protected:
    // The text of the item's "Label" (nothing without one).
    void SetLabelText(const std::string& text) const;

    Host::Ref<Host::SceneObject> mButtonObj;
    CommandMemberItem mMemberItem;
};

class ButtonCommand : public CommandBase
{
public:
    using CommandBase::CommandBase;
    void Init() override;
    // Closes the grid and the popup first: an operation that opens a popup shows it over a closed grid.
    void Do() override;
};

// A property: reading without a getter gives no value, writing without a setter does nothing.
class PropertyCommand : public CommandBase
{
public:
    using PropertyValue = std::variant<std::monostate, bool, std::string, int>;
    PropertyCommand(CommandMemberItem item, Host::SceneObject& buttonObj);

    PropertyValue Value() const { return mGetter ? mGetter() : PropertyValue{}; }
    void SetValue(const PropertyValue& value) const
    {
        if (mSetter)
            mSetter(value);
    }

protected:
    std::function<PropertyValue()> mGetter;
    std::function<void(const PropertyValue&)> mSetter;
};

// A bool property as a check box: the label moves right to make room for the box in "Frame".
class CheckCommand : public PropertyCommand
{
public:
    using PropertyCommand::PropertyCommand;
    static constexpr float BoxRoom = 50;
    void Init() override;
    void Do() override;
    // "Frame/Check" shows exactly while the value is true.
    void Refresh() override;
};

// A string property shown after the name (read-only values such as a build number).
class LabelCommand : public PropertyCommand
{
public:
    using PropertyCommand::PropertyCommand;
    void Init() override;
    void Do() override;
    void Refresh() override;
};

// An enumeration property: each press writes the next value, after the last the first; the label is
// "<name>:[u]<value name>[/u]".
class EnumCommand : public PropertyCommand
{
public:
    EnumCommand(CommandMemberItem item, Host::SceneObject& buttonObj);
    void Init() override;
    void Do() override;
    void Refresh() override;

private:
    std::vector<std::pair<int, std::string>> mValues;
};

}  // namespace OstrelLib::Engine
