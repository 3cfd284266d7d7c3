// The confirmation of a pick-up choice: "Confirm" runs the confirm callback and closes, "PopupClose" runs
// the no callback and closes; the back key closes without either.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

#include <functional>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class CommanderPassCheckPopupUI
    : public Host::Cloneable<CommanderPassCheckPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(CommanderPassCheckPopupUI)

    CommanderPassCheckPopupUI();
    // A copy starts unbound: its node belongs to the layer it is opened as.
    CommanderPassCheckPopupUI(const CommanderPassCheckPopupUI& other);
    ~CommanderPassCheckPopupUI() override;

    // Stores the callbacks, installs the node under the binding root, publishes "Confirm" and
    // "PopupClose".
    void Init(std::function<void()> confirmAction, std::function<void()> noAction);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::function<void()> mConfirmCallback;
    std::function<void()> mNoCallback;
};

}  // namespace Torka
