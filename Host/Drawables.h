// Flat drawables whose colour the toolkit sets: a sprite in the scene and an image of the UI. Drawing
// them is for later layers; here they hold what is drawn.
#pragma once

#include <string>

#include "Host/Component.h"
#include "Host/HostMath.h"

namespace Host {

// A flat picture with a tint: what a sprite and a UI image share.
template <class Self>
class FlatPicture : public Cloneable<Self>
{
public:
    const std::string& Sprite() const { return mSprite; }
    void SetSprite(std::string sprite) { mSprite = std::move(sprite); }
    Color GetColor() const { return mColor; }
    void SetColor(Color color) { mColor = color; }

private:
    std::string mSprite;
    Color mColor;
};

class SpriteDrawable : public FlatPicture<SpriteDrawable>
{
};

class UIImage : public FlatPicture<UIImage>
{
};

}  // namespace Host
