/*
 * Implements the UI toolkit's widgets: labels, input fields, sprites and images that turn
 * themselves into textured quads, layouts that place their children, and scroll areas, scroll bars
 * and text lists that react to input. Drawing goes through CollectQuads, which appends parts to
 * the caller's list; a part holds a raw mesh pointer, so the widget keeps the mesh alive in a
 * member. Panel lookups are cached against one global stamp, which ParentChanged must advance when
 * the object tree changes. Controls update their own state first and then run a copy of their
 * callback list.
 */
#include "Host/UIWidgets.h"
#include "Externals/OstrelLib/LExtensionString.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

#include "Externals/OstrelLib/LUtf.h"
#include "Host/AssetStore.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/World.h"

namespace Host {

namespace {
// One counter shared by all widgets. Advancing it makes each cached panel stale at that widget's
// next GetPanel, without having to visit the widgets.
int64_t& ParentStamp()
{
    static int64_t stamp = 0;
    return stamp;
}
}  // namespace

// ---- Panel

float Panel::FinalAlpha() const
{
    // Starts from this panel's own alpha and multiplies in each panel above it: 0.5 under a parent
    // panel at 0.5 gives 0.25.
    float alpha = Alpha;
    for (const SceneObject* o = Owner().Parent(); o != nullptr; o = o->Parent())
        if (const Panel* p = o->GetComponent<Panel>())
            alpha *= p->Alpha;
    return alpha;
}

std::vector<Panel*> Panel::GetPanels(const SceneObject& object, bool includeInactive)
{
    return object.GetComponentsInChildren<Panel>(includeInactive);
}

// The search begins at the object itself, so a panel on the object wins over one further up.
Panel* Panel::Find(const SceneObject& object)
{
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent())
        if (Panel* p = o->GetComponent<Panel>())
            return p;
    return nullptr;
}

// ---- Notices

void UIToolkit::ParentChanged(SceneObject& /*object*/)
{
    // Widgets compare this stamp with the one of their cached panel.
    ++ParentStamp();
}

OstrelLib::LEvent<>& UIToolkit::FontRebuilt()
{
    static OstrelLib::LEvent<> event;
    return event;
}

int64_t UIToolkit::ParentChangedCount()
{
    return ParentStamp();
}

// Moves in whole steps of one millisecond, each closing strength * 0.001 of the distance still
// left, so the outcome depends little on how time is cut into frames. With strength 10, going from
// 0 to 100 over 2 ms gives 1 and then 1.99. A time that rounds to 0 ms leaves the value where it
// is.
float SpringLerp(float from, float to, float strength, float deltaTime)
{
    // Bounds the loop to 1000 steps after a long stall.
    deltaTime = std::min(deltaTime, 1.0f);
    // The product in single precision, as the toolkit computes it: 0.0005 s is exactly half a millisecond.
    const auto ms = static_cast<int32_t>(std::nearbyint(deltaTime * 1000.0f));
    const float step = strength * 0.001f;
    for (int32_t i = 0; i < ms; ++i)
        from += (to - from) * step;
    return from;
}

Vector3 SpringLerp(Vector3 from, Vector3 to, float strength, float deltaTime)
{
    return {SpringLerp(from.x, to.x, strength, deltaTime), SpringLerp(from.y, to.y, strength, deltaTime),
            SpringLerp(from.z, to.z, strength, deltaTime)};
}

// ---- Widget

Panel* Widget::GetPanel() const
{
    // Searches again after a parent change anywhere, or while no panel is held. A widget with no
    // panel above it therefore walks up its parents at each call.
    if (mPanelStamp != ParentStamp() || !mPanel) {
        mPanel = Panel::Find(Owner());
        mPanelStamp = ParentStamp();
    }
    return mPanel.Get();
}

void Widget::UpdateAnchors()
{
    // The target is looked up from the parent, not from this widget. Without a target name, a
    // parent or a widget on the target, size and position stay as they are.
    if (AnchorTarget.empty() || Owner().Parent() == nullptr)
        return;
    const SceneObject* target = Owner().Parent()->Find(AnchorTarget);
    const Widget* w = target != nullptr ? target->GetComponent<Widget>() : nullptr;
    if (w == nullptr)
        return;
    // The target's rectangle in the parent's space, then the offsets from its edges.
    const Vector3 c = target->GetTransform().LocalPosition();
    // The offsets are added to the edges in the order left, bottom, right, top. For a target 100
    // wide at x = 0, offsets of 10 and -10 give edges at -40 and 40, so a width of 80 centred on
    // 0. The target's local position is read as a point in this widget's parent, which holds for a
    // direct child of that parent.
    const float left = c.x - w->Width * 0.5f + AnchorOffsets.x;
    const float bottom = c.y - w->Height * 0.5f + AnchorOffsets.y;
    const float right = c.x + w->Width * 0.5f + AnchorOffsets.z;
    const float top = c.y + w->Height * 0.5f + AnchorOffsets.w;
    // Offsets that make the edges cross give a size of 0 instead of a negative one.
    Width = std::max(0.0f, right - left);
    Height = std::max(0.0f, top - bottom);
    const Vector3 p = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({(left + right) * 0.5f, (bottom + top) * 0.5f, p.z});
}

// Takes the four corners of each widget's rectangle to world space and from there into the space
// of `relativeTo`, growing one box around them. A rotated widget thus counts with the upright box
// around its turned corners. `considerInactive` also lets disabled widgets count.
Bounds Widget::CalculateRelativeWidgetBounds(const Transform& relativeTo, const Transform& content,
                                             bool considerInactive)
{
    // The box starts inside out, so the first corner sets both limits.
    constexpr float inf = std::numeric_limits<float>::infinity();
    Vector3 lo{inf, inf, inf};
    Vector3 hi{-inf, -inf, -inf};
    const Matrix4x4 toLocal = relativeTo.WorldToLocalMatrix();
    for (const Widget* w : content.Owner().GetComponentsInChildren<Widget>(considerInactive)) {
        if (!considerInactive && !w->Enabled())
            continue;
        const Matrix4x4& m = w->GetTransform().LocalToWorldMatrix();
        for (float sx : {-0.5f, 0.5f})
            for (float sy : {-0.5f, 0.5f}) {
                const Vector3 p =
                    toLocal.MultiplyPoint3x4(m.MultiplyPoint3x4({sx * w->Width, sy * w->Height, 0}));
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
    }
    // Still inside out means that no widget was counted; infinite limits must not reach the
    // caller.
    if (lo.x > hi.x)
        return {};
    return Bounds::FromMinMax(lo, hi);
}

void Widget::CollectQuads(std::vector<Drawable::Part>&) const {}

namespace {

// A quad of w x h centred on the origin, showing the texture rectangle (u0, v0)-(u1, v1); fill keeps the
// share from the left edge.
void SetQuad(Mesh& mesh, float w, float h, float u0, float v0, float u1, float v1, float fill)
{
    // The right edge and its u coordinate are cut by the same share, which crops the picture
    // instead of squeezing it. A quad 100 wide at fill 0.25 runs from x = -50 to -25 and shows the
    // left quarter of its texture rectangle.
    fill = std::clamp(fill, 0.0f, 1.0f);
    const float x0 = -w * 0.5f;
    const float x1 = x0 + w * fill;
    const float uf = u0 + (u1 - u0) * fill;
    const float y0 = -h * 0.5f;
    const float y1 = h * 0.5f;
    // The corners go bottom left, top left, top right, bottom right; uv0 must keep the same order,
    // since both triangles index the two lists alike.
    mesh.positions = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
    mesh.uv0 = {{u0, v0}, {u0, v1}, {uf, v1}, {uf, v0}};
    mesh.subMeshes = {{0, 1, 2, 0, 2, 3}};
}

// ---- The built-in font: 5 x 7 glyphs in 6 x 8 cells, printable ASCII (lower case drawn as upper case);
// any other character is a box.
struct Glyph
{
    char ch;
    std::array<uint8_t, 7> rows;  // bit 4 is the left column
};
const Glyph kGlyphs[] = {
#include "Host/UIFontGlyphs.inc"
};
constexpr int32_t kCell = 8;      // cell height; cells are 6 wide
constexpr int32_t kColumns = 16;  // cells per row of the font texture
// Characters 32 to 126 take cells 0 to 94, which leaves the last cell of the 16 by 6 sheet free.
constexpr int32_t kBox = 95;      // the cell of the box

// Draws the sheet on the first call and hands out the same texture afterwards. All texels are
// white and only alpha marks the glyphs, so the colour of a part decides the colour of its text.
std::shared_ptr<const Texture> FontTexture()
{
    static const std::shared_ptr<const Texture> texture = [] {
        auto t = std::make_shared<Texture>();
        t->name = "UIFont";
        t->width = kColumns * 6;
        t->height = 6 * kCell;
        t->pixels.assign(static_cast<std::size_t>(t->width * t->height) * 4, 255);
        for (std::size_t i = 3; i < t->pixels.size(); i += 4)
            t->pixels[i] = 0;
        // Cells are counted from the top row of the texture down, which is why the text quads flip
        // their v coordinates.
        auto set = [&](int32_t cell, int32_t x, int32_t y) {
            const int32_t px = (cell % kColumns) * 6 + x;
            const int32_t py = (cell / kColumns) * kCell + y;
            t->pixels[static_cast<std::size_t>(py * t->width + px) * 4 + 3] = 255;
        };
        // A glyph fills columns 0 to 4 and rows 0 to 6 of its cell. The sixth column and the
        // eighth row stay clear and separate neighbouring characters.
        for (const Glyph& g : kGlyphs)
            for (int32_t y = 0; y < 7; ++y)
                for (int32_t x = 0; x < 5; ++x)
                    if ((g.rows[static_cast<std::size_t>(y)] >> (4 - x)) & 1)
                        set(g.ch - 32, x, y);
        for (int32_t y = 0; y < 7; ++y)
            for (int32_t x = 0; x < 5; ++x)
                if (y == 0 || y == 6 || x == 0 || x == 4)
                    set(kBox, x, y);
        return t;
    }();
    return texture;
}

int32_t CellOf(unsigned char c)
{
    // The characters in the table must lie between 32 and 126, because ch - 32 serves as the index
    // here and as the cell in the texture.
    static const std::array<bool, 96> known = [] {
        std::array<bool, 96> k{};
        for (const Glyph& g : kGlyphs)
            k[static_cast<std::size_t>(g.ch - 32)] = true;
        return k;
    }();
    // Folded before the lookup, as the sheet has no lower case: 'a' becomes 'A' (65) and so cell
    // 33.
    if (c >= 'a' && c <= 'z')
        c = static_cast<unsigned char>(c - 'a' + 'A');
    if (c >= 32 && c < 127 && known[c - 32])
        return c - 32;
    return kBox;
}

// The colour of a "[RRGGBB]" tag at `at`, or none.
std::optional<Color> ColorTag(std::string_view text, std::size_t at)
{
    // The tag is exactly eight characters long. The length is tested first, so that the reads of
    // the closing bracket and the digits stay inside the text.
    if (at + 8 > text.size() || text[at] != '[' || text[at + 7] != ']')
        return std::nullopt;
    float channels[3];
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t hi = OstrelLib::LExtenstion::HexDigitValue(text[at + 1 + 2 * i]);
        const int32_t lo = OstrelLib::LExtenstion::HexDigitValue(text[at + 2 + 2 * i]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // Two hex digits make one channel: "[FF8000]" gives 1, about 0.502 and 0.
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], 1};
}

}  // namespace

// Walks the text with a stack of colours that has the tint at its bottom. The stretch from `begin`
// to `i` is text not yet stored; a recognised tag flushes it in the colour in force before the
// stack changes. "a[FF0000]b[-]c" gives three runs: a in the tint, b in red, c in the tint again.
std::vector<Label::Run> Label::ParseMarkup(std::string_view text, Color tint)
{
    std::vector<Run> runs;
    std::vector<Color> colors{tint};
    std::size_t i = 0;
    std::size_t begin = 0;
    const auto flush = [&](std::size_t end) {
        if (end > begin) {
            // Neighbouring stretches of one colour join into one run, so a tag that does not
            // change the colour, such as [u], causes no extra mesh.
            if (runs.empty() || !(runs.back().color == colors.back()))
                runs.push_back({std::string(), colors.back()});
            runs.back().text.append(text.substr(begin, end - begin));
        }
    };
    while (i < text.size()) {
        if (text[i] != '[') {
            ++i;
            continue;
        }
        std::size_t length = 0;
        if (const auto color = ColorTag(text, i)) {
            flush(i);
            // A tag replaces the colour but keeps the tint's alpha, so that tagged text fades
            // together with the rest of the label.
            colors.push_back({color->r, color->g, color->b, tint.a});
            length = 8;
        } else if (text.substr(i, 3) == "[-]") {
            flush(i);
            // The tint is never popped: a surplus [-] is swallowed, and `colors.back()` stays
            // valid.
            if (colors.size() > 1)
                colors.pop_back();
            length = 3;
        } else if (text.substr(i, 3) == "[c]" || text.substr(i, 4) == "[/c]" || text.substr(i, 3) == "[u]" ||
                   text.substr(i, 4) == "[/u]") {
            // Colour-keeping and underline tags: the font draws neither.
            flush(i);
            length = text[i + 1] == '/' ? 4 : 3;
        } else if (text.substr(i, 2) == "[]") {
            // The empty tag: what EscapeMarkup puts after each bracket so that it starts no tag.
            flush(i);
            length = 2;
        } else {
            // A bracket that starts no known tag is ordinary text and stays in the pending
            // stretch.
            ++i;
            continue;
        }
        i += length;
        begin = i;
    }
    flush(text.size());
    return runs;
}

std::string Label::EscapeMarkup(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    // "[-]" becomes "[[]-]". When parsed, the first bracket starts no tag and is kept, the "[]"
    // after it is dropped, and "-]" follows as text, which gives "[-]" again.
    for (const char c : text) {
        escaped.push_back(c);
        if (c == '[')
            escaped.append("[]");
    }
    return escaped;
}

void Label::CollectQuads(std::vector<Drawable::Part>& out) const
{
    CollectTextQuads(out, Text, WidgetColor);
}

// Builds one mesh per run and emits the shadows on the way, then goes over the runs again for the
// glyphs. The parts point into mMeshes, so they must be used before the next call on this label
// that gets as far as clearing it.
void Label::CollectTextQuads(std::vector<Drawable::Part>& out, std::string_view text, Color tint) const
{
    const auto font = FontTexture();
    // One code point per glyph; a UTF-8 sequence of several bytes is one box. Each colour of the text's
    // markup is a mesh of its own.
    const std::vector<Run> runs = ParseMarkup(text, tint);
    std::vector<std::vector<int32_t>> cells;
    // Counted over all runs, because the line is centred as a whole and not run by run.
    std::size_t count = 0;
    for (const Run& run : runs) {
        auto& runCells = cells.emplace_back();
        for (const char32_t c : OstrelLib::LUtf::ToUtf32(run.text))
            runCells.push_back(c < 0x80 ? CellOf(static_cast<unsigned char>(c)) : kBox);
        count += runCells.size();
    }
    if (count == 0)
        return;
    // FontSize is the height of a cell. At size 16 the scale is 2, so a character advances 12
    // units and a text of three starts at x = -18.
    const float scale = FontSize / static_cast<float>(kCell);
    const float total = static_cast<float>(count) * 6 * scale;
    const auto tw = static_cast<float>(font->width);
    const auto th = static_cast<float>(font->height);
    mMeshes.clear();
    const Matrix4x4& m = GetTransform().LocalToWorldMatrix();
    std::size_t index = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        auto mesh = std::make_shared<Mesh>();
        mesh->subMeshes.resize(1);
        for (const int32_t cell : cells[r]) {
            // `index` carries on from one run to the next, so a change of colour leaves no gap or
            // overlap.
            const float x0 = -total * 0.5f + static_cast<float>(index++) * 6 * scale;
            const float x1 = x0 + 6 * scale;
            const float y0 = -FontSize * 0.5f;
            const float y1 = FontSize * 0.5f;
            const float u0 = static_cast<float>((cell % kColumns) * 6) / tw + 0.01f / tw;
            const float u1 = static_cast<float>((cell % kColumns) * 6 + 6) / tw - 0.01f / tw;
            // v grows upwards while the cell rows count downwards. Cell 33 lies in row 2 of 6, so
            // it spans v from 0.5 to about 0.667 before the small inset that keeps neighbouring
            // cells out.
            const float v1 = 1 - static_cast<float>((cell / kColumns) * kCell) / th - 0.01f / th;
            const float v0 = 1 - static_cast<float>((cell / kColumns) * kCell + kCell) / th + 0.01f / th;
            const auto base = static_cast<int32_t>(mesh->positions.size());
            mesh->positions.insert(mesh->positions.end(),
                                   {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
            mesh->uv0.insert(mesh->uv0.end(), {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
            for (int32_t k : {0, 1, 2, 0, 2, 3})
                mesh->subMeshes[0].push_back(base + k);
        }
        if (mesh->positions.empty())
            continue;
        // One font pixel to the right and down in the label's own space, so the shadow turns and
        // scales with the label.
        if (Effect)
            out.push_back({mesh.get(), m * Matrix4x4::Translate({scale, -scale, 0}), font, EffectColor});
        mMeshes.push_back(mesh);
    }
    // The shadows first, then the glyphs over them.
    for (std::size_t r = 0, k = 0; r < runs.size() && k < mMeshes.size(); ++r) {
        // Passes over the same runs that got no mesh above, which keeps `k` in step with mMeshes.
        if (cells[r].empty())
            continue;
        out.push_back({mMeshes[k++].get(), m, font, runs[r].color});
    }
}

// ---- InputField

void InputField::SetValue(std::string value)
{
    // The selection is dropped even when the text stays the same, but the callbacks run only on a
    // real change. The value is taken as given; the character limit and the digit filter belong to
    // TypeText.
    mAllSelected = false;
    if (value == Text)
        return;
    Text = std::move(value);
    Changed();
}

void InputField::TypeText(std::string_view typed)
{
    if (!HideInput)
        mKeyboardVisible = true;
    // The limit counts 16-bit code units, as the toolkit's text does; a character never splits.
    std::u16string value = mAllSelected ? std::u16string() : OstrelLib::LUtf::ToUtf16(Text);
    mAllSelected = false;
    for (const char32_t c : OstrelLib::LUtf::ToUtf32(typed)) {
        if (GetValidation() == Validation::Integer) {
            const bool digit = c >= U'0' && c <= U'9';
            // A minus counts only as the first character, so typing "-1-2" leaves "-12". Refused
            // characters are skipped and the rest of the input goes on.
            const bool sign = c == U'-' && value.empty();
            if (!digit && !sign)
                continue;
        }
        const std::u16string units =
            OstrelLib::LUtf::ToUtf16(OstrelLib::LUtf::FromUtf32(std::u32string(1, c)));
        // A character that needs two units is left out whole when only one is free, and the input
        // stops there. A limit of 0 or less means no limit.
        if (CharacterLimit > 0 && value.size() + units.size() > static_cast<std::size_t>(CharacterLimit))
            break;
        value += units;
    }
    Text = OstrelLib::LUtf::FromUtf16(value);
    // Runs the callbacks even when no character was accepted, unlike SetValue.
    Changed();
}

void InputField::Submit()
{
    // Runs a copy, so that a callback may alter onSubmit during the loop.
    const std::vector<std::function<void()>> callbacks = onSubmit;
    for (const auto& callback : callbacks)
        if (callback)
            callback();
}

void InputField::Changed()
{
    // A callback may add others or set the value again: run the ones present now, by index.
    const std::vector<std::function<void()>> callbacks = onChange;
    for (const auto& callback : callbacks)
        if (callback)
            callback();
}

void InputField::CollectQuads(std::vector<Drawable::Part>& out) const
{
    if (Text.empty())
        CollectTextQuads(out, Placeholder, PlaceholderColor);
    else
        CollectTextQuads(out, Text, WidgetColor);
}

std::shared_ptr<const SpriteAtlas> Sprite::GetAtlas() const
{
    return Atlas.empty() ? nullptr : AssetStore::BuiltIn().Load<SpriteAtlas>(Atlas);
}

bool Sprite::HasSprite(const std::string& name) const
{
    const auto atlas = GetAtlas();
    return atlas && atlas->Find(name).has_value();
}

void Sprite::CollectQuads(std::vector<Drawable::Part>& out) const
{
    const auto atlas = GetAtlas();
    const auto rect = atlas ? atlas->Find(SpriteName) : std::nullopt;
    // Without an atlas, or with a name the atlas does not hold, the sprite draws nothing.
    if (!rect)
        return;
    const auto tw = static_cast<float>(atlas->texture->width);
    const auto th = static_cast<float>(atlas->texture->height);
    // One mesh is kept and rewritten at each call, so a part collected earlier shows the new quad
    // as well.
    if (!mQuad)
        mQuad = std::make_shared<Mesh>();
    // A hundredth of a texel inside the cell, so that a pixel exactly on the quad's edge still reads
    // the cell's own texels and not its neighbour's.
    const float ex = 0.01f / tw;
    const float ey = 0.01f / th;
    // The rectangle's y counts from the top of the texture, so v is flipped. In a texture 64 high,
    // a rectangle at y = 0 with height 16 covers v from 0.75 to 1, before the inset.
    SetQuad(*mQuad, Width, Height, static_cast<float>(rect->x) / tw + ex,
            1 - static_cast<float>(rect->y + rect->height) / th + ey,
            static_cast<float>(rect->x + rect->width) / tw - ex, 1 - static_cast<float>(rect->y) / th - ey,
            FillAmount);
    out.push_back({mQuad.get(), GetTransform().LocalToWorldMatrix(), atlas->texture, WidgetColor});
}

void UIImage::CollectQuads(std::vector<Drawable::Part>& out) const
{
    // A picture set directly goes before the asset named by `Texture`.
    const auto texture = Picture           ? Picture
                         : Texture.empty() ? nullptr
                                           : AssetStore::BuiltIn().Load<Host::Texture>(Texture);
    if (!texture)
        return;
    if (!mQuad)
        mQuad = std::make_shared<Mesh>();
    SetQuad(*mQuad, Width, Height, 0, 0, 1, 1, FillAmount);
    out.push_back({mQuad.get(), GetTransform().LocalToWorldMatrix(), texture, WidgetColor});
}

std::shared_ptr<const Host::Material> UIImage::CustomMaterial() const
{
    return Material.empty() ? nullptr : AssetStore::BuiltIn().Load<Host::Material>(Material);
}

// ---- Button, layouts, scroll areas

void Button::OnClick()
{
    const auto actions = onClick;  // an action may change the list
    for (const auto& action : actions)
        if (action)
            action();
}

void GridLayout::Reposition()
{
    // Counts active children only, so a hidden one leaves no hole. With MaxPerLine 3, the fifth
    // active child (i = 4) goes to column 1, row 1, at (CellWidth, -CellHeight). A MaxPerLine of 0
    // or less puts them all in a single row.
    int32_t i = 0;
    Transform& t = GetTransform();
    for (int32_t c = 0; c < t.ChildCount(); ++c) {
        Transform& child = t.GetChild(c);
        if (!child.Owner().ActiveSelf())
            continue;
        const int32_t col = MaxPerLine > 0 ? i % MaxPerLine : i;
        const int32_t row = MaxPerLine > 0 ? i / MaxPerLine : 0;
        child.SetLocalPosition(
            {static_cast<float>(col) * CellWidth, -static_cast<float>(row) * CellHeight, 0});
        ++i;
    }
}

void TableLayout::Reposition()
{
    Transform& t = GetTransform();
    std::vector<Transform*> items;
    for (int32_t c = 0; c < t.ChildCount(); ++c)
        if (t.GetChild(c).Owner().ActiveSelf())
            items.push_back(&t.GetChild(c));
    // At least one column, as the index is divided by this number below.
    const int32_t columns = std::max(Columns, 1);
    std::vector<Bounds> bounds;
    // Measured in the item's own space, so its present position does not matter and repeated calls
    // give the same layout. The item's own scale is not counted.
    for (Transform* item : items)
        bounds.push_back(Widget::CalculateRelativeWidgetBounds(*item, *item));
    // A column is as wide as its widest item in any row, so all items are measured before the
    // first one is placed.
    std::vector<float> widths(static_cast<std::size_t>(columns), 0.0f);
    for (std::size_t i = 0; i < items.size(); ++i)
        widths[i % static_cast<std::size_t>(columns)] =
            std::max(widths[i % static_cast<std::size_t>(columns)], bounds[i].Size().x);
    float y = 0;
    for (std::size_t row = 0; row * static_cast<std::size_t>(columns) < items.size(); ++row) {
        float x = 0;
        float height = 0;
        for (std::size_t col = 0; col < static_cast<std::size_t>(columns); ++col) {
            const std::size_t i = row * static_cast<std::size_t>(columns) + col;
            if (i >= items.size())
                break;
            // In the first cell, an item whose box has its left edge at -20 and its top at 10 is
            // moved to (20, -10), which puts that corner on the origin.
            const Bounds& b = bounds[i];
            // The item's box starts at the cell's top left.
            items[i]->SetLocalPosition({x - b.Min().x, y - b.Max().y, 0});
            x += widths[col] + Padding.x;
            height = std::max(height, b.Size().y);
        }
        // The tallest item sets the row's height, and rows go downwards.
        y -= height + Padding.y;
    }
}

bool ScrollArea::IsAnyDragging()
{
    for (const ScrollArea* s : World::Current().GetScene().FindComponents<ScrollArea>())
        if (s->mDragging)
            return true;
    return false;
}

Vector4 ScrollArea::FinalClipRegion() const
{
    // x and y are the centre of the region and follow the offset; the size in z and w stays fixed.
    return {ClipRegion.x + ClipOffset.x, ClipRegion.y + ClipOffset.y, ClipRegion.z, ClipRegion.w};
}

float ScrollArea::ClipMinY() const
{
    const Vector4 r = FinalClipRegion();
    return r.y - r.w * 0.5f;
}

float ScrollArea::ClipMaxY() const
{
    const Vector4 r = FinalClipRegion();
    return r.y + r.w * 0.5f;
}

void ScrollArea::RememberStart()
{
    // Only the first movement records the start. It must be called before the position changes, or
    // ResetPosition would return to a place already scrolled.
    if (mStartSet)
        return;
    mStart = GetTransform().LocalPosition();
    mStartClipOffset = ClipOffset;
    mStartSet = true;
}

void ScrollArea::ResetPosition()
{
    mDragging = false;
    mSpringing = false;
    // An area without a recorded start keeps its position; only the drag and the spring end.
    if (mStartSet) {
        GetTransform().SetLocalPosition(mStart);
        ClipOffset = mStartClipOffset;
    }
}

void ScrollArea::MoveRelative(Vector3 delta)
{
    RememberStart();
    GetTransform().SetLocalPosition(GetTransform().LocalPosition() + delta);
    // The offset moves against the content by the same amount, so the visible window stays put
    // while the content slides: moving the area up by 30 lowers the offset by 30.
    ClipOffset.x -= delta.x;
    ClipOffset.y -= delta.y;
}

void ScrollArea::SpringTo(Vector3 localTarget, float strength)
{
    // Only the target is stored here; OnUpdate does the moving. A second call replaces the target
    // of a spring still running.
    RememberStart();
    mSpringTarget = localTarget;
    mSpringStrength = strength;
    mSpringing = true;
}

void ScrollArea::OnUpdate()
{
    if (!mSpringing)
        return;
    const Vector3 before = GetTransform().LocalPosition();
    Vector3 after = SpringLerp(before, mSpringTarget, mSpringStrength, GetWorld().UnscaledDeltaTime());
    const Vector3 left = mSpringTarget - after;
    // The spring covers just a share of the remaining distance, so it would creep on for long.
    // Within 0.1 units (0.01 squared) it jumps to the target and stops.
    if (left.x * left.x + left.y * left.y + left.z * left.z < 0.01f) {
        after = mSpringTarget;
        mSpringing = false;
    }
    // Applied as a difference through MoveRelative, so that the clip offset follows the spring
    // too.
    MoveRelative(after - before);
}

void ScrollArea::OnDragStart()
{
    // The game's own drag in this direction keeps the area still.
    if (Horizontal ? gameScrollIsHorzDragging : gameScrollIsVertDragging)
        return;
    RememberStart();
    // The drag takes over from a running spring, which would otherwise pull the area away under
    // the pointer.
    mSpringing = false;
    mDragging = true;
}

void ScrollArea::OnDrag(Vector3 delta)
{
    if (!mDragging)
        return;
    MoveRelative(Horizontal ? Vector3{delta.x, 0, 0} : Vector3{0, delta.y, 0});
}

void ScrollArea::OnDragEnd()
{
    mDragging = false;
}

void ScrollArea::OnDisable()
{
    // Without this, an area switched off during a drag would keep IsAnyDragging true.
    mDragging = false;
    mSpringing = false;
}

// ---- Scroll bars and text lists

float ScrollBar::Snapped(float value) const
{
    value = std::clamp(value, 0.0f, 1.0f);
    // Fewer than two steps means a continuous bar, and leaving here also avoids dividing by zero.
    // Five steps put the stops 0.25 apart: 0.6 becomes round(2.4) / 4 = 0.5.
    if (NumberOfSteps < 2)
        return value;
    const auto last = static_cast<float>(NumberOfSteps - 1);
    return std::round(value * last) / last;
}

void ScrollBar::SetValue(float value)
{
    const float next = Snapped(value);
    const bool changed = next != Value;
    Value = next;
    // Refitted even when the value is the same, and before the callbacks, so that they find the
    // thumb in place.
    FitThumb();
    if (!changed)
        return;
    const auto actions = onChange;  // an action may change the list
    for (const auto& action : actions)
        if (action)
            action();
}

void ScrollBar::SetBarSize(float size)
{
    BarSize = std::clamp(size, 0.0f, 1.0f);
    FitThumb();
}

void ScrollBar::SetNumberOfSteps(int32_t steps)
{
    NumberOfSteps = std::max(steps, 0);
    // Snaps the present value to the new stops, which may change it and so run the callbacks.
    SetValue(Value);
}

void ScrollBar::FitThumb()
{
    const Widget* bar = Owner().GetComponent<Widget>();
    SceneObject* thumbObj = Owner().Find("Thumb");
    Widget* thumb = thumbObj != nullptr ? thumbObj->GetComponent<Widget>() : nullptr;
    if (bar == nullptr || thumb == nullptr)
        return;
    thumb->Width = bar->Width * BarSize;
    const Vector3 p = thumbObj->GetTransform().LocalPosition();
    // Keeps the thumb inside the bar. With a bar 200 wide and BarSize 0.25 the thumb is 50 wide,
    // and its centre runs from -75 at value 0 to 75 at value 1.
    thumbObj->GetTransform().SetLocalPosition(
        {-bar->Width * 0.5f + thumb->Width * 0.5f + Value * (bar->Width - thumb->Width), p.y, p.z});
}

void ScrollBar::OnDragStart()
{
    // Holds the unsnapped value during a drag. If small movements were added to Value itself, a
    // stepped bar would round each of them back and stay on its step.
    mDragValue = Value;
}

void ScrollBar::OnDrag(Vector3 delta)
{
    const Widget* bar = Owner().GetComponent<Widget>();
    // The distance the thumb can move: 150 for a bar 200 wide with BarSize 0.25, where a drag of
    // 15 adds 0.1. When the thumb fills the bar there is none, and the drag is ignored.
    const float travel = bar != nullptr ? bar->Width * (1 - BarSize) : 0;
    if (travel <= 0)
        return;
    mDragValue = std::clamp(mDragValue + delta.x / travel, 0.0f, 1.0f);
    SetValue(mDragValue);
}

void TextList::Add(std::string text)
{
    mParagraphs.push_back(std::move(text));
    // At least the newest paragraph is kept, whatever the history is set to; the oldest ones go
    // first.
    const auto keep = static_cast<std::size_t>(std::max(ParagraphHistory, 1));
    if (mParagraphs.size() > keep)
        mParagraphs.erase(mParagraphs.begin(),
                          mParagraphs.begin() + static_cast<std::ptrdiff_t>(mParagraphs.size() - keep));
    Refresh();
}

void TextList::Clear()
{
    mParagraphs.clear();
    Refresh();
}

void TextList::SetScrollValue(float value)
{
    mScrollValue = std::clamp(value, 0.0f, 1.0f);
    Refresh();
}

std::vector<std::string> TextList::WrappedLines() const
{
    const float glyph = 6 * FontSize / static_cast<float>(kCell);
    // Lines break after a fixed number of characters, not at spaces. With Width 200 and FontSize
    // 16 a character takes 12 units, so 16 fit. The lower bound of 1 keeps the loop below
    // advancing.
    const auto perLine = static_cast<std::size_t>(std::max(1.0f, std::floor(Width / std::max(glyph, 1.0f))));
    std::vector<std::string> lines;
    for (const std::string& paragraph : mParagraphs) {
        const std::u32string points = OstrelLib::LUtf::ToUtf32(paragraph);
        // An empty paragraph still takes up one blank line; the loop below would add none.
        if (points.empty())
            lines.emplace_back();
        for (std::size_t at = 0; at < points.size(); at += perLine)
            lines.push_back(OstrelLib::LUtf::FromUtf32(std::u32string_view(points).substr(at, perLine)));
    }
    return lines;
}

std::vector<std::string> TextList::VisibleLines() const
{
    const std::vector<std::string> lines = WrappedLines();
    const auto fit = static_cast<std::size_t>(std::max(1.0f, std::floor(Height / std::max(FontSize, 1.0f))));
    const std::size_t hidden = lines.size() > fit ? lines.size() - fit : 0;
    const auto first = static_cast<std::size_t>(std::lround(mScrollValue * static_cast<float>(hidden)));
    const std::size_t count = std::min(fit, lines.size() - first);
    return {lines.begin() + static_cast<std::ptrdiff_t>(first),
            lines.begin() + static_cast<std::ptrdiff_t>(first + count)};
}

void TextList::Refresh()
{
    const std::vector<std::string> shown = VisibleLines();
    const float glyph = 6 * FontSize / static_cast<float>(kCell);
    for (std::size_t i = 0;; ++i) {
        // Line objects are found by name and reused. Those beyond the shown lines are hidden, not
        // destroyed, and the loop ends at the first missing number, so the numbering must have no
        // gaps.
        const std::string name = "Line" + std::to_string(i);
        SceneObject* line = Owner().Find(name);
        if (i >= shown.size()) {
            if (line == nullptr)
                break;
            line->SetActive(false);
            continue;
        }
        if (line == nullptr) {
            line = &Owner().GetScene().CreateObject(name, &Owner());
            line->SetLayer(Owner().Layer());
            Label& label = line->AddComponent<Label>();
            label.FontSize = FontSize;
            label.Height = FontSize;
            label.Depth = Depth + 1;
            // The tree has a new member, so cached panels are made stale.
            UIToolkit::ParentChanged(*line);
        }
        line->SetActive(true);
        // An object already bearing such a name must carry a Label.
        Label& label = *line->GetComponent<Label>();
        label.Text = shown[i];
        label.WidgetColor = WidgetColor;
        // Must match the width the label draws, 6 font units for each character, or the left edges
        // would not line up. With Width 200, ten characters of 12 units are 120 wide and are
        // centred at x = -40, so they start at -100.
        label.Width = static_cast<float>(OstrelLib::LUtf::ToUtf32(shown[i]).size()) * glyph;
        // Left-aligned: a label draws centred on its object.
        line->GetTransform().SetLocalPosition({-Width * 0.5f + label.Width * 0.5f,
                                               Height * 0.5f - FontSize * (static_cast<float>(i) + 0.5f), 0});
    }
}

}  // namespace Host
