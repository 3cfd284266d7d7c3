/*
 * Connects expression texts to the toolkit element on the same object, in two steps. Init finds
 * the element and parses the texts; Refresh, called by the node's pass, evaluates the parsed
 * expressions and writes the results into the element. For most bindings a none result means no
 * change, while the tween treats it as off. The button also acts outside the pass: its touch
 * callbacks start an evaluation of their own and run an expression for its effect, guarded by the
 * enabled state that Refresh last stored.
 */
#include "Scripts/UI/Nimbra/NimbraElementWidgets.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Externals/OstrelLib/Engine/LClickable.h"
#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LUtil.h"
#include "Host/SceneObject.h"
#include "Host/Tween.h"

#include <algorithm>

namespace Nimbra {

using OstrelLib::Engine::LClickable;

// Scales the 0..255 channels to the toolkit's 0..1 range: FF8000 gives red 1, green 128 / 255 =
// about 0.502, blue 0 and alpha 1.
Host::Color ColorFromText(std::string_view text)
{
    const OstrelLib::LColor32 c = OstrelLib::LUtil::StrToColor(text);
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

std::string ColorToText(Host::Color color)
{
    return OstrelLib::LUtil::ColorToStr(OstrelLib::LColor{color.r, color.g, color.b, color.a});
}

// ---- Button

void NimbraButton::Init()
{
    // The callbacks are stored outside this component and may fire after it is gone, so they
    // capture this reference and test it on each call instead of capturing the raw pointer.
    const Host::Ref<NimbraButton> self(this);
    mOnClickExpr = ParseField("OnClickExpr", OnClickExpr);
    // Without a click expression nothing is hooked up: a toolkit button keeps its own callbacks,
    // and OnPressed is not raised.
    if (mOnClickExpr) {
        auto click = [self] {
            if (NimbraButton* button = self.Get())
                button->Click();
        };
        mButton = GetComponent<Host::Button>();
        if (Host::Button* button = mButton.Get()) {
            button->onClick.clear();
            button->onClick.emplace_back(click);
        } else {
            LClickable::SetAction(Owner(), "", click);
        }
    }
    mIsEnabledExpr = ParseField("EnableExpr", EnableExpr);
    // Without an enable expression Refresh never touches this, so the button stays enabled. With
    // one, it is enabled until the first value that is not none.
    mIsEnabled = true;
    mOnPressExpr = ParseField("OnPressExpr", OnPressExpr);
    if (mOnPressExpr)
        LClickable::SetPressAction(Owner(), "", [self](bool down) {
            if (NimbraButton* button = self.Get())
                button->Press(down);
        });
    mOnHoldExpr = ParseField("OnHoldExpr", OnHoldExpr);
    // HoldSec defaults to 0, so a hold expression alone has no effect; a positive duration is
    // needed as well.
    if (mOnHoldExpr && HoldSec > 0)
        LClickable::SetHoldAction(Owner(), "", HoldSec, [self] {
            if (NimbraButton* button = self.Get())
                button->Hold();
        });
}

void NimbraButton::Refresh()
{
    if (!mIsEnabledExpr)
        return;
    // A none value, such as a name that nobody has published yet, keeps the last state and does
    // not disable the button.
    const NimbraValue value = Evaluate(mIsEnabledExpr);
    if (!value.IsNone())
        mIsEnabled = NimbraExpr::ToBool(value);
}

void NimbraButton::Click()
{
    if (!mIsEnabled)
        return;
    // A touch arrives outside the refresh pass, so the evaluation has to be started here;
    // otherwise names would be looked up with the node and local names of whichever widget
    // evaluated last. The result is dropped because the expression is run for its effect.
    // Listeners are told afterwards, and not at all if the evaluation throws.
    StartEvaluate();
    Evaluate(mOnClickExpr);
    mOnPressed.Raise();
}

void NimbraButton::Press(bool down)
{
    // The press action reports both touch and release; the release is ignored.
    if (!down || !mIsEnabled)
        return;
    StartEvaluate();
    Evaluate(mOnPressExpr);
}

void NimbraButton::Hold()
{
    if (!mIsEnabled)
        return;
    StartEvaluate();
    Evaluate(mOnHoldExpr);
}

// ---- Label

void NimbraLabel::Init()
{
    // Returning before the parse leaves the expressions empty, so a faulty text on an object
    // without a label raises no parse error.
    mLabel = GetComponent<Host::Label>();
    if (mLabel.Get() == nullptr)
        return;
    mTextExpr = ParseField("TextExpr", TextExpr);
    mColorExpr = ParseField("ColorExpr", ColorExpr);
    mEffectColorExpr = ParseField("EffectColorExpr", EffectColorExpr);
}

void NimbraLabel::Refresh()
{
    Host::Label* label = mLabel.Get();
    if (label == nullptr)
        return;
    if (mTextExpr) {
        const NimbraValue value = Evaluate(mTextExpr);
        if (!value.IsNone()) {
            std::string text = NimbraExpr::ToString(value);
            // Only the text is compared first; the two colours below are written whenever their
            // value is not none.
            if (text != label->Text)
                label->Text = std::move(text);
        }
    }
    if (mColorExpr) {
        const NimbraValue value = Evaluate(mColorExpr);
        if (!value.IsNone())
            label->SetColor(ColorFromText(NimbraExpr::ToString(value)));
    }
    if (mEffectColorExpr) {
        const NimbraValue value = Evaluate(mEffectColorExpr);
        if (!value.IsNone())
            label->EffectColor = ColorFromText(NimbraExpr::ToString(value));
    }
}

// ---- Sprite

void NimbraSprite::Init()
{
    mSprite = GetComponent<Host::Sprite>();
    if (mSprite.Get() == nullptr)
        return;
    mButton = GetComponent<Host::Button>();
    mSpriteExpr = ParseField("SpriteExpr", SpriteExpr);
    mGrayExpr = ParseField("GrayExpr", GrayExpr);
    mColorExpr = ParseField("ColorExpr", ColorExpr);
}

void NimbraSprite::Refresh()
{
    Host::Sprite* sprite = mSprite.Get();
    if (sprite == nullptr)
        return;
    if (mSpriteExpr) {
        const NimbraValue value = Evaluate(mSpriteExpr);
        if (!value.IsNone()) {
            std::string name = NimbraExpr::ToString(value);
            // The button gets its copy first, because the name is moved into the sprite below.
            // Each is compared separately, so one that has drifted from the value is corrected
            // even when the other already matches.
            if (Host::Button* button = mButton.Get(); button != nullptr && button->NormalSprite != name)
                button->NormalSprite = name;
            if (name != sprite->SpriteName)
                sprite->SpriteName = std::move(name);
        }
    }
    if (mGrayExpr) {
        const NimbraValue value = Evaluate(mGrayExpr);
        if (!value.IsNone())
            sprite->Gray = NimbraExpr::ToBool(value);
    }
    if (mColorExpr) {
        const NimbraValue value = Evaluate(mColorExpr);
        if (!value.IsNone()) {
            const std::string text = NimbraExpr::ToString(value);
            // The comparison is between texts without alpha. A sprite that is FF0000 at half alpha
            // is left as it is for the value FF0000, while ff0000 in lower case differs from the
            // upper-case text and is assigned again.
            if (text != ColorToText(sprite->GetColor()))
                sprite->SetColor(ColorFromText(text));
        }
    }
}

// ---- Texture

void NimbraTexture::Init()
{
    mTexture = GetComponent<Host::UIImage>();
    if (mTexture.Get() == nullptr)
        return;
    mTextureExpr = ParseField("TextureExpr", TextureExpr);
    mColorExpr = ParseField("ColorExpr", ColorExpr);
    mMaterialExpr = ParseField("MaterialExpr", MaterialExpr);
    mGrayExpr = ParseField("GrayExpr", GrayExpr);
}

void NimbraTexture::Refresh()
{
    Host::UIImage* image = mTexture.Get();
    if (image == nullptr)
        return;
    if (mTextureExpr) {
        const NimbraValue value = Evaluate(mTextureExpr);
        std::shared_ptr<const Host::Texture> texture;
        // A value may hold a texture itself or a name to load: "icon" loads "UI/Texture/icon". A
        // none value, an empty name or a null texture leaves the pointer empty, and the image then
        // keeps what it shows. The image stores the texture's name, so a texture without one is
        // skipped as well.
        const NimbraObject* object = value.Get<NimbraObject>();
        if (const auto* held =
                object != nullptr ? object->As<std::shared_ptr<const Host::Texture>>() : nullptr)
            texture = *held;
        else if (!value.IsNone())
            if (const std::string name = NimbraExpr::ToString(value); !name.empty())
                texture = OstrelLib::Engine::LAssetBundle::Load<Host::Texture>("UI/Texture/" + name);
        if (texture && !texture->name.empty() && texture->name != image->Texture)
            image->Texture = texture->name;
    }
    if (mColorExpr) {
        const NimbraValue value = Evaluate(mColorExpr);
        if (!value.IsNone())
            image->SetColor(ColorFromText(NimbraExpr::ToString(value)));
    }
    if (mMaterialExpr) {
        const NimbraValue value = Evaluate(mMaterialExpr);
        const NimbraObject* object = value.Get<NimbraObject>();
        const auto* material =
            object != nullptr ? object->As<std::shared_ptr<const Host::Material>>() : nullptr;
        // This leaves the whole method, so with a material expression set the grayscale below is
        // evaluated only when that expression yields a material. Texture and colour have been
        // applied by then.
        if (material == nullptr || !*material)
            return;
        image->Material = (*material)->Name();
    }
    if (mGrayExpr) {
        const NimbraValue value = Evaluate(mGrayExpr);
        if (!value.IsNone())
            image->Gray = NimbraExpr::ToBool(value);
    }
}

// ---- Fill amount, size, tween

void NimbraFillAmount::Init()
{
    // One reference of the common base type holds either element, and a sprite wins when both are
    // present. Refresh finds the concrete type again by casting, because each type has its own
    // FillAmount.
    if (auto* sprite = GetComponent<Host::Sprite>())
        mSprite = sprite;
    else if (auto* image = GetComponent<Host::UIImage>())
        mSprite = image;
    if (mSprite.Get() != nullptr)
        mFillAmountExpr = ParseField("FillAmountExpr", FillAmountExpr);
}

void NimbraFillAmount::Refresh()
{
    Host::Widget* widget = mSprite.Get();
    if (widget == nullptr || !mFillAmountExpr)
        return;
    const NimbraValue value = Evaluate(mFillAmountExpr);
    if (value.IsNone())
        return;
    // Values outside the range are cut, not rejected: 1.25 fills completely and -0.2 empties the
    // element.
    const float amount = std::clamp(NimbraExpr::ToNumber(value), 0.0f, 1.0f);
    if (auto* sprite = dynamic_cast<Host::Sprite*>(widget))
        sprite->FillAmount = amount;
    else if (auto* image = dynamic_cast<Host::UIImage*>(widget))
        image->FillAmount = amount;
}

void NimbraSize::Init()
{
    mWidget = GetComponent<Host::Widget>();
    if (mWidget.Get() == nullptr)
        return;
    mWidthExpr = ParseField("WidthExpr", WidthExpr);
    mHeightExpr = ParseField("HeightExpr", HeightExpr);
}

void NimbraSize::Refresh()
{
    Host::Widget* widget = mWidget.Get();
    if (widget == nullptr)
        return;
    bool set = false;
    // Handles one dimension. A missing expression or a result without a number leaves the field
    // alone, so width can be bound while height keeps its value. Halves round to even: 10.5
    // becomes 10 and 11.5 becomes 12.
    auto apply = [&](const NimbraExpr& expr, float& field) {
        if (!expr)
            return;
        if (const std::optional<float> v = NimbraExpr::ToNumberOrNull(Evaluate(expr))) {
            field = static_cast<float>(OstrelLib::LMath::Round(*v));
            set = true;
        }
    };
    apply(mWidthExpr, widget->Width);
    apply(mHeightExpr, widget->Height);
    // Anchors are updated once, after both dimensions are in place, and only if at least one was
    // written.
    if (set)
        widget->UpdateAnchors();
}

void NimbraTween::Init()
{
    mEnableExpr = ParseField("EnableExpr", EnableExpr);
}

void NimbraTween::Refresh()
{
    // The tween is looked up at each refresh, not in Init, so one added later is found. Without an
    // enable expression the tween is left untouched, unlike with a none value, which resets it
    // below.
    Host::Tween* tween = GetComponent<Host::Tween>();
    if (tween == nullptr || !mEnableExpr)
        return;
    const NimbraValue value = Evaluate(mEnableExpr);
    if (!value.IsNone() && NimbraExpr::ToBool(value)) {
        // The value is evaluated again on later passes while it stays true; without this test each
        // of them would call PlayForward on a tween that is already running.
        if (!tween->Enabled())
            tween->PlayForward();
        return;
    }
    tween->SetTweenFactor(0);
    tween->SetEnabled(false);
}

}  // namespace Nimbra
