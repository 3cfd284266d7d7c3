// The user-name change: the first name (free, asked for by the lobby) and later changes from the profile.
// Once the account carries the Renamed flag a change costs CommonData.changeNameGem, confirmed on the
// price pop-up before the name pop-up opens and once more with the typed name. The flow drives two
// layers: the price pop-up ChangeNamePurchaseUI and the generic pop-up of type "ChangeName".
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

#include <functional>
#include <memory>
#include <string>

namespace Host {
class InputField;
class Label;
}  // namespace Host

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class PopupUI;

// Owned by a shared_ptr: its pop-ups, the confirm dialog and the pending request hold it; the parent
// node's "ChangeName" action holds it weakly.
class ChangeName : public std::enable_shared_from_this<ChangeName>
{
public:
    // The gem price pop-up (template "ChangeName_Purchase_Popup"): "NeedGem", "Purchase" and "Close".
    class ChangeNamePurchaseUI : public Host::Cloneable<ChangeNamePurchaseUI, OstrelLib::Engine::LUILayerBase>
    {
    public:
        L_UI_LAYER(ChangeNamePurchaseUI)

        ChangeNamePurchaseUI();
        // A copy starts unbound: its node belongs to the layer it is opened as.
        ChangeNamePurchaseUI(const ChangeNamePurchaseUI& other);
        ~ChangeNamePurchaseUI() override;

        // Installs the node under the flow's parent node and binds its keys.
        void Init(const std::shared_ptr<ChangeName>& changeName);
        Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

    private:
        void OnPurchase();

        Host::Ref<Nimbra::NimbraDatayard> mDatayard;
        std::shared_ptr<ChangeName> mChangeName;
    };

    // callback runs after a successful change, with true; it may be empty.
    ChangeName(Nimbra::NimbraDatayard* parentDatayard, std::function<void(bool changed)> callback);
    ~ChangeName();
    ChangeName(const ChangeName&) = delete;
    ChangeName& operator=(const ChangeName&) = delete;

    // Starts the flow: the price pop-up when the account has a name and the Renamed flag, else the name
    // pop-up at once.
    void Show();

    // The name pop-up, none until opened.
    PopupUI* GetPopupUI() const { return mPopupUI.Get(); }
    Host::InputField* Input() const { return mInput.Get(); }
    bool UseGem() const { return mUseGem; }
    bool ConfirmGem() const { return mConfirmGem; }

    // The corps member list keeps no names of its own here.
    void ChangeCorpsMemberName(const std::string& newName);

    // The submit action: checks the typed name and sends it (or asks for the gems first).
    void OnChangeName();

private:
    void ShowNamePopup();
    void OnInputChanged();
    void ConfirmUseGem(const std::string& newName);
    void OnChangeNameSuccess(const struct S_ChangeName& reply);
    void OnChangeNameError(int32_t error);
    void CloseNamePopup();

    Host::Ref<PopupUI> mPopupUI;
    Host::Ref<Nimbra::NimbraDatayard> mParentDatayard;
    Host::Ref<Host::InputField> mInput;
    Host::Ref<Host::Label> mLabel;
    std::function<void(bool changed)> mCallback;
    bool mUseGem = false;
    bool mConfirmGem = false;
};

}  // namespace Torka
