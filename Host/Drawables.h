// Flat drawables whose colour the toolkit sets: a sprite in the scene (Drawable.h) and an image of the UI
// (UIWidgets.h).
#pragma once

#include "Host/Drawable.h"
#include "Host/UIWidgets.h"
