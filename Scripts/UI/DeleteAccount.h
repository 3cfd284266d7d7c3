// Account deletion: the generic pop-up of type "DeleteAccount" under the settings node shows a random
// six-digit number; once the player has typed it and confirmed a last warning, "DeleteAccount" is sent
// and the client starts over with a fresh login. The device-local data is reset only after the server
// has deleted the account, so a failed deletion keeps the stored account id for the next login.
#pragma once

#include "Host/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Host {
class InputField;
}
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class PopupUI;

class DeleteAccount
{
public:
    explicit DeleteAccount(Nimbra::NimbraDatayard* parentDatayard);
    ~DeleteAccount();
    DeleteAccount(const DeleteAccount&) = delete;
    DeleteAccount& operator=(const DeleteAccount&) = delete;

    // Closes any open generic pop-up, opens the "DeleteAccount" one, draws the number to type and binds
    // "DeleteAccount" on the parent node to the delete action.
    void Show();
    // Unverified: a notice and the buzz; verified: the last warning, whose yes sends the deletion.
    void OnDeleteAccount();

    const std::string& VerifyingDigits() const { return mVerifyingDigits; }
    bool Verified() const { return mVerified; }
    PopupUI* Popup() const { return mPopupUI.Get(); }
    Host::InputField* Input() const { return mInput.Get(); }

    // The draw of the number (0 .. 999999), the shared presentation generator when none; for tests.
    static void SetDraw(std::function<int32_t()> draw);

private:
    void OnInputChanged();
    static void SendDelete();

    Host::Ref<PopupUI> mPopupUI;
    Host::Ref<Nimbra::NimbraDatayard> mParentDatayard;
    Host::Ref<Host::InputField> mInput;
    std::string mVerifyingDigits;
    bool mVerified = false;
    // The callbacks of the pop-up and the parent node hold this weakly: they do nothing once it is gone.
    std::shared_ptr<DeleteAccount*> mAlive;
};

}  // namespace Torka
