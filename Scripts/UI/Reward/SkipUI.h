// The skip layer of the crate opening show: a full-screen control under every other layer of the show,
// whose widgets the show links to its own node, so a tap anywhere invokes the show's "Skip" action.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

namespace Torka {

class SkipUI : public Host::Cloneable<SkipUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(SkipUI)
    static constexpr const char* TemplateName = "SkipUI";

    SkipUI() = default;
    SkipUI(const SkipUI& other) : Cloneable(other) {}

    // The back key does nothing while a crate is being shown.
    void OnBackButton() override {}
};

}  // namespace Torka
