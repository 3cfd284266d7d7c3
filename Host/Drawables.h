// Flat drawables whose colour the toolkit sets: a sprite in the scene (Drawable.h) and an image of the UI.
#pragma once

#include "Host/Drawable.h"

namespace Host {

class UIImage : public FlatPicture<UIImage>
{
};

}  // namespace Host
