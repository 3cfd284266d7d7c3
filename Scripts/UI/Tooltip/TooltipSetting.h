// The tooltip settings that screen templates place on anchor widgets: the anchored tooltip's default text
// key and where its bubble's arrow sits. Header-only, so that start-up registers it with the other
// template components before any screen template loads.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Host/AssetStore.h"
#include "Host/Component.h"

#include <string>

namespace Torka {

#define TORKA_ARROW_DIR_LIST(X) X(Top, 0) X(Bottom, 1) X(Left, 2) X(Right, 3)
OSTREL_ENUM(ArrowDir, int32_t, TORKA_ARROW_DIR_LIST)

class TooltipSetting : public Host::Cloneable<TooltipSetting>
{
public:
    struct Vector2
    {
        float x = 0;
        float y = 0;
        OSTREL_RECORD(Vector2, (x)(y))
    };

    std::string TooltipDesc;  // the default text key
    ::Torka::ArrowDir ArrowDir = ::Torka::ArrowDir::Top;
    Vector2 ArrowPos;  // local position of the arrow
    // A left arrow of a button bubble mirrors its x position.
    bool InvertLeft = false;
    OSTREL_RECORD(TooltipSetting, (TooltipDesc)(ArrowDir)(ArrowPos)(InvertLeft))
};

// Makes "TooltipSetting" known to templates; repeated calls do nothing more.
inline void RegisterTooltipSetting()
{
    static const bool registered = [] {
        Host::AssetStore::RegisterComponent<TooltipSetting>("TooltipSetting");
        return true;
    }();
    (void)registered;
}

}  // namespace Torka
