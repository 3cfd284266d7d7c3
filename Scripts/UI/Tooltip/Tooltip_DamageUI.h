// The damage table of a commander skill's weapon per target class.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"

#include <cstdint>
#include <string>

namespace Torka {

class Tooltip_DamageUI : public Host::Cloneable<Tooltip_DamageUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(Tooltip_DamageUI)

    // Under obj's "Anchor_TooltipDamage" at zero: per target class ("inf/", "light/", "heavy/", "bui/")
    // the weapon's value at the lobby faction's level, as a whole number without sign, or "noDamage" with
    // the class's "NoDmg" mark for 0. Any press or drag start closes it at once.
    void Init(Host::SceneObject& obj, const std::string& weaponId);
    void Close(bool immediate) override;

    Tooltip_DamageUI() = default;
    Tooltip_DamageUI(const Tooltip_DamageUI& other) : Cloneable(other) {}
    Tooltip_DamageUI& operator=(const Tooltip_DamageUI&) = delete;
    ~Tooltip_DamageUI() override { Unsubscribe(); }

private:
    void Unsubscribe();

    int32_t mPressListener = 0;
    int32_t mDragListener = 0;
};

}  // namespace Torka
