// Flat drawables whose colour the toolkit sets: a sprite in the scene and an image of the UI. Drawing
// them is for later layers; here they hold what is drawn.
#pragma once

#include <string>

#include "Host/Component.h"
#include "Host/HostMath.h"

namespace Host {

class SpriteDrawable : public Cloneable<SpriteDrawable>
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

class UIImage : public Cloneable<UIImage>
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

}  // namespace Host
