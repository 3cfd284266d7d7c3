// The faction choice: the full-screen screen with one swiped frame per alliance (first login at depth
// 700 without a faction, later from the lobby's faction button), and the small pop-up of four faction
// buttons. Closing the full screen hands the choice to the caller behind the global fade, unless it is
// the lobby's faction already.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/HostMath.h"
#include "Host/Object.h"
#include "Host/Routine.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <functional>
#include <map>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}
namespace OstrelLib::Engine {
class LSwipeFrame;
class LUILayerManager;
}  // namespace OstrelLib::Engine

namespace Torka {

class SelectFactionUI : public Host::Cloneable<SelectFactionUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(SelectFactionUI)

    using Callback = std::function<void(Faction)>;

    bool FullScreenUI() const override { return true; }

    // Publishes the choice and the faction levels, sets up the frames and applies the current faction
    // (none: the first choice, with the faction-choice music).
    void Init(Nimbra::NimbraDatayard* dataParent, Faction currentFaction, Callback callback);
    // A faction button ("SelectFaction" with a faction name); names that are not a faction are ignored.
    void OnSelectFactionButton(const std::string& factionName);
    // A frame swiped to page p.
    void ChangePage(int32_t page, Alliance alliance);
    // "Close" and the back key.
    void OnClose();
    void OnBackButton() override { OnClose(); }

    Faction SelectedFaction() const { return mSelectedFaction; }
    // The transform tagged with the alliance's name ("AN", "AP"), none when missing.
    Host::Transform* AllianceTm(Alliance alliance) const;
    OstrelLib::Engine::LSwipeFrame* SwipeFrame(Alliance alliance) const;

private:
    void PublishChoice();
    void PublishCategories();
    void ArrangeFrames();
    static Host::Routine SelectMotion(Host::Ref<SelectFactionUI> self, Faction previous);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Faction mSelectedFaction = Faction::none;
    OstrelLib::Engine::LRoutine mSelectMotion;
    Callback mCallback;
    std::map<Alliance, Host::Ref<OstrelLib::Engine::LSwipeFrame>> mSwipeFrames;
};

class SelectFactionPopupUI : public Host::Cloneable<SelectFactionPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(SelectFactionPopupUI)

    using Callback = std::function<void(Faction)>;

    // Adds the popup layer, placed at the object tagged "AnchorSelectFactionPopup" inside `owner` (where
    // it opens when the screen has none); none without a layer manager.
    static SelectFactionPopupUI* OpenAt(OstrelLib::Engine::LUILayerManager* manager,
                                        Host::SceneObject& owner);
    // The four buttons; ignoreSame drops a choice of the lobby's current faction. Plays aniName.
    void Init(Nimbra::NimbraDatayard* datayard, Callback onSelectFaction, bool ignoreSame,
              const std::string& aniName, bool isFriendly);
    // Closes first, whatever the name.
    void OnSelectFaction(const std::string& factionName);

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Callback mOnSelectFaction;
    bool mIgnoreSame = false;
};

}  // namespace Torka
