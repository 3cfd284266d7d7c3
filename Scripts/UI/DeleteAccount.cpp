#include "Scripts/UI/DeleteAccount.h"

#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Torka {

DeleteAccount::DeleteAccount(Nimbra::NimbraDatayard* parentDatayard) : mParentDatayard(parentDatayard) {}
DeleteAccount::~DeleteAccount() = default;
void DeleteAccount::Show() {}
void DeleteAccount::OnDeleteAccount() {}
void DeleteAccount::SetDraw(std::function<int32_t()> /*draw*/) {}
void DeleteAccount::OnInputChanged() {}
void DeleteAccount::SendDelete() {}

}  // namespace Torka
