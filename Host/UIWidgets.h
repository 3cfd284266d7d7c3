// The UI widget toolkit: panels and widgets as components of scene objects, drawn over the 3D scene
// through the UI camera (UIRender.h) and touched through TouchInput.
//   Panel         a group of widgets with a depth (higher draws above) and an alpha that multiplies its
//                 widgets'; a widget belongs to the nearest panel at or above its object.
//   Widget        a rectangle of Width x Height centred on its object, with a colour, a depth inside its
//                 panel and anchors; Label, Sprite and UIImage draw it.
//   Button        a list of click actions and its normal sprite.
//   GridLayout, TableLayout  place the active children; ScrollArea  a draggable content area.
//   ScrollBar     a value picked along a bar, in steps; TextList  paragraphs shown as scrolled lines.
//   BoxCollider, BoxCollider2D  what touches hit.
// Units are the UI root's: the UI camera of the battle scene makes one unit one pixel of a 640 x 360
// screen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Externals/OstrelLib/LEvent.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Host/Component.h"
#include "Host/Drawable.h"
#include "Host/HostJson.h"
#include "Host/HostMath.h"

namespace Host {

class SceneObject;
class Widget;

class Panel : public Cloneable<Panel>
{
public:
    int32_t Depth = 0;
    float Alpha = 1;
    // The render queue the panel's own draw calls start at; effects inside the panel that must draw in
    // step with it take queues counted from here.
    int32_t StartingRenderQueue = 3000;
    OSTREL_RECORD(Panel, (Depth)(Alpha)(StartingRenderQueue))

    // Rebuilds every draw call of the panel (counted, for tests of the font notice).
    void RebuildAllDrawCalls() { ++mRebuilds; }
    int32_t Rebuilds() const { return mRebuilds; }
    // The alpha with every panel above multiplied in.
    float FinalAlpha() const;

    // The panels on the object and below it, depth first; inactive ones included when asked.
    static std::vector<Panel*> GetPanels(const SceneObject& object, bool includeInactive = true);
    // The nearest panel at or above the object, or none.
    static Panel* Find(const SceneObject& object);

private:
    int32_t mRebuilds = 0;
};

// Notices of the toolkit.
class UIToolkit
{
public:
    UIToolkit() = delete;
    // An object moved to another parent (or a pooled widget came or went): the widgets below it find
    // their panel again.
    static void ParentChanged(SceneObject& object);
    // A font texture was rebuilt (the engine's notice).
    static OstrelLib::LEvent<>& FontRebuilt();
    // How many parent-changed notices were sent (tests).
    static int64_t ParentChangedCount();
};

// The spring step of the toolkit: from moves towards to by `strength` thousandths of the remaining
// distance for each whole millisecond of deltaTime (capped at 1 s, rounded to the nearest millisecond,
// halves to even).
float SpringLerp(float from, float to, float strength, float deltaTime);
Vector3 SpringLerp(Vector3 from, Vector3 to, float strength, float deltaTime);

class Widget : public Component
{
public:
    float Width = 100;
    float Height = 100;
    Color WidgetColor;
    int32_t Depth = 0;  // order inside the panel
    // Anchors: the widget keeps these offsets (left, bottom, right, top) from its parent widget's edges
    // when both are set; none when AnchorTarget is empty.
    std::string AnchorTarget;  // path below the parent ("" with anchors off)
    Vector4 AnchorOffsets;
    OSTREL_RECORD(Widget, (Width)(Height)(WidgetColor)(Depth)(AnchorTarget)(AnchorOffsets))

    Color GetColor() const { return WidgetColor; }
    void SetColor(Color c) { WidgetColor = c; }
    float GetAlpha() const { return WidgetColor.a; }
    void SetAlpha(float a) { WidgetColor.a = a; }
    // The panel the widget belongs to (found again after a parent-changed notice).
    Panel* GetPanel() const;
    // Fits the widget to its anchor target's rectangle with the anchor offsets.
    void UpdateAnchors();

    // The box of every widget on `content` and below it, in the space of `relativeTo`; inactive widgets
    // count when considerInactive. A zero box at the origin without widgets.
    static Bounds CalculateRelativeWidgetBounds(const Transform& relativeTo, const Transform& content,
                                                bool considerInactive = false);

    // The quads this widget draws, in the widget object's space (no panel alpha yet).
    virtual void CollectQuads(std::vector<Drawable::Part>& out) const;
    // A grey picture (sprites and images).
    virtual bool Grayscale() const { return false; }
    // A material of the widget's own in place of the toolkit's, or none.
    virtual std::shared_ptr<const Host::Material> CustomMaterial() const { return nullptr; }

protected:
    Widget() = default;
    Widget(const Widget&) = default;

private:
    friend class UIToolkit;
    mutable Ref<Panel> mPanel;
    mutable int64_t mPanelStamp = -1;
};

// Text in the built-in 6 x 8 bitmap font (printable ASCII; any other character as a box), FontSize
// pixels high, centred on the object. Colour markup in the text: "[RRGGBB]" draws what follows in that
// colour (at the label's alpha) until its "[-]"; "[c]", "[/c]", "[u]", "[/u]" and "[]" are dropped.
class Label : public Cloneable<Label, Widget>
{
public:
    // A stretch of text in one colour.
    struct Run
    {
        std::string text;
        Color color;
    };
    // The text without its markup, in runs of one colour; text outside any colour tag takes `tint`.
    static std::vector<Run> ParseMarkup(std::string_view text, Color tint);
    // Text that shows as written, markup-like parts included ("[]", the empty tag, follows each '['):
    // for what players typed, such as names.
    static std::string EscapeMarkup(std::string_view text);

    std::string Text;
    float FontSize = 16;
    Color EffectColor{0, 0, 0, 1};
    bool Effect = false;  // a shadow one pixel down and right in EffectColor
    OSTREL_RECORD_DERIVED(Label, Widget, (Text)(FontSize)(EffectColor)(Effect))

    void CollectQuads(std::vector<Drawable::Part>& out) const override;

protected:
    // The quads of `text` (with its markup) tinted `tint`, as the label draws its own text.
    void CollectTextQuads(std::vector<Drawable::Part>& out, std::string_view text, Color tint) const;

private:
    mutable std::vector<std::shared_ptr<Mesh>> mMeshes;
};

// A text input: drawn like a Label, its text the typed value, or the placeholder in its colour while the
// value is empty. Typing (TypeText) shows the keyboard, drops what the validation or the maximum length
// refuses and then runs the change callbacks; a "\n" typed is the enter key's line break, which the
// callbacks see in the value. Setting the value runs them only when it changes.
class InputField : public Cloneable<InputField, Label>
{
public:
    enum class Validation : int32_t
    {
        None = 0,
        Integer = 1,  // digits, and one leading "-"
    };
    enum class KeyboardType : int32_t
    {
        Default = 0,
        NumberPad = 1,
    };

    std::string Placeholder;
    Color PlaceholderColor{0.5f, 0.5f, 0.5f, 1};
    int32_t CharacterLimit = 0;   // 0: no limit
    int32_t InputValidation = 0;  // a Validation
    int32_t InputKeyboard = 0;    // a KeyboardType
    bool HideInput = false;       // no keyboard comes up when typing starts
    OSTREL_RECORD_DERIVED(
        InputField, Label,
        (Placeholder)(PlaceholderColor)(CharacterLimit)(InputValidation)(InputKeyboard)(HideInput))

    const std::string& Value() const { return Text; }
    // The value as given (no validation), then the change callbacks when it differs from the old one.
    void SetValue(std::string value);
    // Appends what of `typed` the validation and the limit accept, then runs the change callbacks (even
    // when nothing was accepted, as a key press does). With the whole text selected, the typed text
    // replaces it.
    void TypeText(std::string_view typed);
    // Selects the whole text: the next typing replaces it. Any change of the value ends the selection.
    void SelectAll() { mAllSelected = true; }
    bool AllSelected() const { return mAllSelected; }
    // The return key as the platform reports it (apart from a typed "\n"): runs the submit callbacks in
    // order of adding.
    void Submit();

    Validation GetValidation() const { return static_cast<Validation>(InputValidation); }
    void SetValidation(Validation v) { InputValidation = static_cast<int32_t>(v); }
    KeyboardType GetKeyboardType() const { return static_cast<KeyboardType>(InputKeyboard); }
    void SetKeyboardType(KeyboardType k) { InputKeyboard = static_cast<int32_t>(k); }

    // The on-screen keyboard: up while typing, down once hidden.
    bool KeyboardVisible() const { return mKeyboardVisible; }
    void HideKeyboard() { mKeyboardVisible = false; }

    // Run in order of adding after every change.
    std::vector<std::function<void()>> onChange;
    // Run in order of adding on Submit.
    std::vector<std::function<void()>> onSubmit;

    void CollectQuads(std::vector<Drawable::Part>& out) const override;

private:
    void Changed();
    bool mKeyboardVisible = false;
    bool mAllSelected = false;
};

class Sprite : public Cloneable<Sprite, Widget>
{
public:
    std::string Atlas;
    std::string SpriteName;
    bool Gray = false;
    float FillAmount = 1;  // shown from the left edge
    OSTREL_RECORD_DERIVED(Sprite, Widget, (Atlas)(SpriteName)(Gray)(FillAmount))

    // The atlas asset, or none.
    std::shared_ptr<const SpriteAtlas> GetAtlas() const;
    bool HasSprite(const std::string& name) const;
    void CollectQuads(std::vector<Drawable::Part>& out) const override;
    bool Grayscale() const override { return Gray; }

private:
    mutable std::shared_ptr<Mesh> mQuad;
};

// A whole texture on a widget.
class UIImage : public Cloneable<UIImage, Widget>
{
public:
    std::string Texture;
    std::string Material;  // empty: the toolkit's own
    bool Gray = false;
    float FillAmount = 1;
    OSTREL_RECORD_DERIVED(UIImage, Widget, (Texture)(Material)(Gray)(FillAmount))

    void CollectQuads(std::vector<Drawable::Part>& out) const override;
    bool Grayscale() const override { return Gray; }
    std::shared_ptr<const Host::Material> CustomMaterial() const override;

private:
    mutable std::shared_ptr<Mesh> mQuad;
};

// What a component receives of touches on its object's collider (TouchInput).
class TouchReceiver
{
public:
    virtual ~TouchReceiver() = default;
    virtual void OnClick() {}
    virtual void OnPress(bool /*down*/) {}
    virtual void OnDoubleClick() {}
    virtual void OnDragStart() {}
    virtual void OnDrag(Vector3 /*delta*/) {}
    virtual void OnDragEnd() {}
};

class Button : public Cloneable<Button>, public TouchReceiver
{
public:
    std::string NormalSprite;
    OSTREL_RECORD(Button, (NormalSprite))

    std::vector<std::function<void()>> onClick;
    void OnClick() override;
};

class GridLayout : public Cloneable<GridLayout>
{
public:
    float CellWidth = 100;
    float CellHeight = 100;
    int32_t MaxPerLine = 0;  // 0: one line
    OSTREL_RECORD(GridLayout, (CellWidth)(CellHeight)(MaxPerLine))
    // Places the active children in rows from the top left, in sibling order.
    void Reposition();
};

class TableLayout : public Cloneable<TableLayout>
{
public:
    int32_t Columns = 1;
    Vector3 Padding;
    OSTREL_RECORD(TableLayout, (Columns)(Padding))
    // Places the active children in columns by their widget bounds, each row as high as its tallest.
    void Reposition();
};

class ScrollArea : public Cloneable<ScrollArea>, public TouchReceiver
{
public:
    // Which drag of the game is under way: scroll areas leave that direction alone.
    static inline bool gameScrollIsHorzDragging = false;
    static inline bool gameScrollIsVertDragging = false;
    // One of the scroll areas is being dragged.
    static bool IsAnyDragging();

    bool Horizontal = false;
    // The clipping region in the area's own space: centre (x, y) and size (z wide, w high).
    Vector4 ClipRegion;
    // Added to the region's centre (x and y). Scrolling moves the area by d and the offset by -d: the
    // region stays in place on screen while the content under it moves.
    Vector3 ClipOffset;
    OSTREL_RECORD(ScrollArea, (Horizontal)(ClipRegion)(ClipOffset))

    // The clipping region with the offset applied (centre x, y; size z, w).
    Vector4 FinalClipRegion() const;
    // Its lowest and highest y.
    float ClipMinY() const;
    float ClipMaxY() const;

    bool IsDragging() const { return mDragging; }
    // Back to the start, no drag, no spring: the position and the clip offset the first scroll found.
    void ResetPosition();
    // Scrolls by delta at once: the area moves by it and the clip offset by its opposite.
    void MoveRelative(Vector3 delta);
    // Springs the area towards a local position, a SpringLerp step of `strength` every frame (unscaled
    // time), the clip offset following; it stops there once closer than 0.1.
    void SpringTo(Vector3 localTarget, float strength);
    void StopSpring() { mSpringing = false; }
    bool IsSpringing() const { return mSpringing; }
    Vector3 SpringTarget() const { return mSpringTarget; }

    void OnDragStart() override;
    void OnDrag(Vector3 delta) override;
    void OnDragEnd() override;

protected:
    void OnUpdate() override;
    void OnDisable() override;

private:
    void RememberStart();

    bool mDragging = false;
    Vector3 mStart;
    Vector3 mStartClipOffset;
    bool mStartSet = false;
    bool mSpringing = false;
    Vector3 mSpringTarget;
    float mSpringStrength = 0;
};

// A bar whose value runs from 0 (left) to 1 (right); with NumberOfSteps of 2 or more the value snaps to
// that many evenly spaced steps. A "Thumb" child widget shows it: BarSize is the thumb's share of the
// width of the bar's own widget. A drag along the bar moves the value.
class ScrollBar : public Cloneable<ScrollBar>, public TouchReceiver
{
public:
    float Value = 0;
    float BarSize = 1;
    int32_t NumberOfSteps = 0;
    OSTREL_RECORD(ScrollBar, (Value)(BarSize)(NumberOfSteps))

    // Clamped to 0..1 and snapped to the steps; then the change callbacks, when the value changed.
    void SetValue(float value);
    // Clamped to 0..1; the thumb is refitted.
    void SetBarSize(float size);
    // The value snaps to the new steps (its callbacks run when that changes it).
    void SetNumberOfSteps(int32_t steps);

    // Run in order of adding after every change of the value.
    std::vector<std::function<void()>> onChange;

    void OnDragStart() override;
    void OnDrag(Vector3 delta) override;

private:
    float Snapped(float value) const;
    void FitThumb();
    float mDragValue = 0;
};

// Paragraphs of text shown as lines from a window into them: at most ParagraphHistory paragraphs are
// kept (the oldest dropped), each wrapped to the widget's width in the built-in font at FontSize; as many
// lines as fit its height show, left-aligned, from the top. ScrollValue 0 shows the first lines, 1 the
// last. Each shown line is a Label on a child object "Line<n>" that the list makes.
class TextList : public Cloneable<TextList, Widget>
{
public:
    float FontSize = 10;
    int32_t ParagraphHistory = 100;
    OSTREL_RECORD_DERIVED(TextList, Widget, (FontSize)(ParagraphHistory))

    void Add(std::string text);
    void Clear();
    const std::vector<std::string>& Paragraphs() const { return mParagraphs; }
    float ScrollValue() const { return mScrollValue; }
    void SetScrollValue(float value);
    // The lines shown now, top to bottom.
    std::vector<std::string> VisibleLines() const;

private:
    std::vector<std::string> WrappedLines() const;
    void Refresh();
    std::vector<std::string> mParagraphs;
    float mScrollValue = 0;
};

// Touch targets: a box in the object's space (3D), or a rectangle in its XY plane (2D).
class BoxCollider : public Cloneable<BoxCollider>
{
public:
    Vector3 Center;
    Vector3 Size{1, 1, 1};
    OSTREL_RECORD(BoxCollider, (Center)(Size))
};

class BoxCollider2D : public Cloneable<BoxCollider2D>
{
public:
    Vector3 Offset;
    Vector3 Size{1, 1, 0};
    OSTREL_RECORD(BoxCollider2D, (Offset)(Size))
};

}  // namespace Host
