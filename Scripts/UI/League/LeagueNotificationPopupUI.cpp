/*
 * Publishes the arena table's league level names as numbered values on the popup's own datayard,
 * installed under the given parent or else the root, and binds its close button.
 */
#include "Scripts/UI/League/LeagueNotificationPopupUI.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Share/League.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <string>

namespace Torka {

void LeagueNotificationPopupUI::Init(Nimbra::NimbraDatayard* parent)
{
    Nimbra::NimbraDatayard* under = parent != nullptr ? parent : NimbraRoot();
    if (under == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), under);
    mDatayard = &node;
    Host::Ref<LeagueNotificationPopupUI> self = this;
    node.Set("Close", Nimbra::NimbraValue::Function([self] {
                 if (LeagueNotificationPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnBackButton();
             }));
    int32_t n = 0;
    for (const std::shared_ptr<ArenaData>& row : LeagueUtil::LeagueArena()) {
        if (row == nullptr || row->leagueLevel == LeagueLevel::none)
            continue;
        // The counter rises only for rows that get this far, so the numbers have no gaps: rows
        // none, A, none, B give LeagueLevel_1 = A and LeagueLevel_2 = B.
        node.Set("LeagueLevel_" + std::to_string(++n),
                 std::string(OstrelLib::LEnum<LeagueLevel>::ToString(row->leagueLevel)));
    }
}

}  // namespace Torka
