// The widgets that drive a UI toolkit element on their own object: the button's touch actions, and the
// label, sprite, texture, fill, size and colour-tween bindings. A widget without the element it needs
// parses nothing and does nothing. Labels, sprites and textures compare before they assign, so an
// unchanged value costs the toolkit nothing.
#pragma once

#include "Externals/OstrelLib/LEvent.h"
#include "Host/UIWidgets.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"

#include <string>

namespace Nimbra {

// A colour text (six hex digits RRGGBB, opaque; empty or unreadable: transparent black).
Host::Color ColorFromText(std::string_view text);
// The colour as RRGGBB in upper-case hex.
std::string ColorToText(Host::Color color);

// Runs its click, press-down and hold actions while enabled. With a toolkit button on the object the
// click replaces the button's own callbacks; without one it comes through the object's collider.
class NimbraButton : public Host::Cloneable<NimbraButton, NimbraWidget>
{
public:
    std::string OnClickExpr;
    std::string OnPressExpr;
    std::string EnableExpr;
    std::string OnHoldExpr;
    float HoldSec = 0;
    OSTREL_RECORD(NimbraButton, (OnClickExpr)(OnPressExpr)(EnableExpr)(OnHoldExpr)(HoldSec))

    NimbraButton() = default;
    NimbraButton(const NimbraButton& other)
        : Cloneable(other), OnClickExpr(other.OnClickExpr), OnPressExpr(other.OnPressExpr),
          EnableExpr(other.EnableExpr), OnHoldExpr(other.OnHoldExpr), HoldSec(other.HoldSec)
    {
    }

    void Refresh() override;
    bool IsEnabled() const { return mIsEnabled; }
    // Raised after every click that ran.
    OstrelLib::LEvent<>& OnPressed() { return mOnPressed; }

protected:
    void Init() override;

private:
    void Click();
    void Press(bool down);
    void Hold();

    NimbraExpr mOnClickExpr;
    NimbraExpr mOnPressExpr;
    NimbraExpr mIsEnabledExpr;
    NimbraExpr mOnHoldExpr;
    bool mIsEnabled = true;
    Host::Ref<Host::Button> mButton;
    OstrelLib::LEvent<> mOnPressed;
};

// Text, colour and effect colour of the label on its object; a none text keeps the current one.
class NimbraLabel : public Host::Cloneable<NimbraLabel, NimbraWidget>
{
public:
    std::string TextExpr;
    std::string ColorExpr;
    std::string EffectColorExpr;
    OSTREL_RECORD(NimbraLabel, (TextExpr)(ColorExpr)(EffectColorExpr))

    NimbraLabel() = default;
    NimbraLabel(const NimbraLabel& other)
        : Cloneable(other), TextExpr(other.TextExpr), ColorExpr(other.ColorExpr),
          EffectColorExpr(other.EffectColorExpr)
    {
    }
    void Refresh() override;

protected:
    void Init() override;

private:
    NimbraExpr mTextExpr;
    NimbraExpr mColorExpr;
    NimbraExpr mEffectColorExpr;
    Host::Ref<Host::Label> mLabel;
};

// Sprite name (and the button's normal sprite), grayscale and colour of the sprite on its object. The
// colour is compared by its text with the sprite's colour as RRGGBB.
class NimbraSprite : public Host::Cloneable<NimbraSprite, NimbraWidget>
{
public:
    std::string SpriteExpr;
    std::string GrayExpr;
    std::string ColorExpr;
    OSTREL_RECORD(NimbraSprite, (SpriteExpr)(GrayExpr)(ColorExpr))

    NimbraSprite() = default;
    NimbraSprite(const NimbraSprite& other)
        : Cloneable(other), SpriteExpr(other.SpriteExpr), GrayExpr(other.GrayExpr), ColorExpr(other.ColorExpr)
    {
    }
    void Refresh() override;

protected:
    void Init() override;

private:
    NimbraExpr mSpriteExpr;
    NimbraExpr mGrayExpr;
    NimbraExpr mColorExpr;
    Host::Ref<Host::Sprite> mSprite;
    Host::Ref<Host::Button> mButton;
};

// Texture (an object, or a name under "UI/Texture/"), colour, material and grayscale of the image on
// its object, in that order; a material value that is not a material ends the refresh.
class NimbraTexture : public Host::Cloneable<NimbraTexture, NimbraWidget>
{
public:
    std::string TextureExpr;
    std::string ColorExpr;
    std::string MaterialExpr;
    std::string GrayExpr;
    OSTREL_RECORD(NimbraTexture, (TextureExpr)(ColorExpr)(MaterialExpr)(GrayExpr))

    NimbraTexture() = default;
    NimbraTexture(const NimbraTexture& other)
        : Cloneable(other), TextureExpr(other.TextureExpr), ColorExpr(other.ColorExpr),
          MaterialExpr(other.MaterialExpr), GrayExpr(other.GrayExpr)
    {
    }
    void Refresh() override;

protected:
    void Init() override;

private:
    NimbraExpr mTextureExpr;
    NimbraExpr mColorExpr;
    NimbraExpr mMaterialExpr;
    NimbraExpr mGrayExpr;
    Host::Ref<Host::UIImage> mTexture;
};

// The fill amount (clamped to 0..1) of the sprite or image on its object.
class NimbraFillAmount : public Host::Cloneable<NimbraFillAmount, NimbraWidget>
{
public:
    std::string FillAmountExpr;
    OSTREL_RECORD(NimbraFillAmount, (FillAmountExpr))

    NimbraFillAmount() = default;
    NimbraFillAmount(const NimbraFillAmount& other) : Cloneable(other), FillAmountExpr(other.FillAmountExpr)
    {
    }
    void Refresh() override;

protected:
    void Init() override;

private:
    NimbraExpr mFillAmountExpr;
    Host::Ref<Host::Widget> mSprite;
};

// Width and height (rounded, halves to even) of the widget on its object, then its anchors.
class NimbraSize : public Host::Cloneable<NimbraSize, NimbraWidget>
{
public:
    std::string WidthExpr;
    std::string HeightExpr;
    OSTREL_RECORD(NimbraSize, (WidthExpr)(HeightExpr))

    NimbraSize() = default;
    NimbraSize(const NimbraSize& other)
        : Cloneable(other), WidthExpr(other.WidthExpr), HeightExpr(other.HeightExpr)
    {
    }
    void Refresh() override;

protected:
    void Init() override;

private:
    NimbraExpr mWidthExpr;
    NimbraExpr mHeightExpr;
    Host::Ref<Host::Widget> mWidget;
};

// Plays the tween on its object forward while the value is true (a running one is left alone); off
// (none included) resets it to its start and disables it.
class NimbraTween : public Host::Cloneable<NimbraTween, NimbraWidget>
{
public:
    std::string EnableExpr;
    OSTREL_RECORD(NimbraTween, (EnableExpr))

    NimbraTween() = default;
    NimbraTween(const NimbraTween& other) : Cloneable(other), EnableExpr(other.EnableExpr) {}
    void Refresh() override;

protected:
    void Init() override;

private:
    NimbraExpr mEnableExpr;
};

}  // namespace Nimbra
