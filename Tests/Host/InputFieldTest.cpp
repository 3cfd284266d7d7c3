// The text input: what its integer validation and maximum length let through, when its change callbacks
// run, typing over a selection, the return key's submit callbacks, and that it draws its placeholder in the
// placeholder colour while empty.
#include "Host/UIWidgets.h"
#include "Host/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Host {
namespace {

TEST(InputFieldTest, TypingKeepsWhatTheValidationAndTheLimitAcceptAndRunsTheChangeCallbacks)
{
    World world;
    InputField& input = world.GetScene().CreateObject("Input").AddComponent<InputField>();
    std::vector<std::string> seen;
    input.onChange.push_back([&] { seen.push_back(input.Value()); });
    input.SetValidation(InputField::Validation::Integer);
    input.CharacterLimit = 6;

    struct Case
    {
        const char* typed;
        const char* value;
    };
    // Digits only, one "-" in front, at most six characters; each typing is one change.
    const Case cases[] = {{"-1a2", "-12"}, {"3-4\n", "-1234"}, {"56789", "-12345"}, {"x", "-12345"}};
    for (const Case& c : cases) {
        input.TypeText(c.typed);
        EXPECT_EQ(input.Value(), c.value) << c.typed;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"-12", "-1234", "-12345", "-12345"}));
    EXPECT_TRUE(input.KeyboardVisible());

    // Setting the value runs the callbacks only when it changes; a callback may set it again.
    input.onChange.push_back([&] { input.SetValue("7"); });
    input.SetValue("-12345");
    EXPECT_EQ(seen.size(), 4u);
    input.SetValue("");
    EXPECT_EQ(input.Value(), "7");
    EXPECT_EQ(seen, (std::vector<std::string>{"-12", "-1234", "-12345", "-12345", "", "7"}));
}

TEST(InputFieldTest, TypingReplacesTheSelectedTextAndTheReturnKeyRunsTheSubmitCallbacks)
{
    World world;
    InputField& input = world.GetScene().CreateObject("Input").AddComponent<InputField>();
    std::vector<std::string> submitted;
    input.onSubmit.push_back([&] { submitted.push_back(input.Value()); });
    input.SetValue("Old Name");
    input.SelectAll();
    EXPECT_TRUE(input.AllSelected());
    input.TypeText("N");
    EXPECT_EQ(input.Value(), "N") << "the selection is replaced";
    EXPECT_FALSE(input.AllSelected());
    input.TypeText("ew");
    EXPECT_EQ(input.Value(), "New") << "later typing appends";
    input.SelectAll();
    input.SetValue("Set");
    input.TypeText("!");
    EXPECT_EQ(input.Value(), "Set!") << "setting the value ends the selection";
    EXPECT_TRUE(submitted.empty()) << "typing submits nothing";
    input.Submit();
    EXPECT_EQ(submitted, (std::vector<std::string>{"Set!"}));
}

TEST(InputFieldTest, AnEmptyInputDrawsItsPlaceholderInThePlaceholderColour)
{
    World world;
    InputField& input = world.GetScene().CreateObject("Input").AddComponent<InputField>();
    input.Placeholder = "Code";
    input.PlaceholderColor = Color{0.5f, 0.5f, 0.5f, 1};
    std::vector<Drawable::Part> parts;
    input.CollectQuads(parts);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].mesh->positions.size(), 4u * 4u);
    EXPECT_EQ(parts[0].tint, (Color{0.5f, 0.5f, 0.5f, 1}));

    input.TypeText("AB");
    parts.clear();
    input.CollectQuads(parts);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].mesh->positions.size(), 2u * 4u);
    EXPECT_EQ(parts[0].tint, input.WidgetColor);
}

}  // namespace
}  // namespace Host
