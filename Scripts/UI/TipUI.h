// The tips of the day: one list shared by every tip widget, built from the texts whose ids begin with
// "Tip." (a faction and an optional level range in the id's second part), shuffled, and walked round
// for the next tip that fits the player's faction and level.
#pragma once

#include "Host/Component.h"
#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class TipUI : public Host::Cloneable<TipUI>
{
public:
    struct TipItem
    {
        Torka::Faction Faction = Torka::Faction::none;  // none: any faction
        int32_t MinLevel = 0;                           // 0 and 0: any level
        int32_t MaxLevel = 0;
        std::string Message;
    };

    // Finds the object tagged "Tip" below the container, gets or adds its TipUI and shows or hides it;
    // none when the tag is missing (logged).
    static TipUI* FindAndSetShow(Host::Component& container, bool show);
    // Rebuilds the list from the loaded strings (nothing without game data or strings), shuffled, index 0.
    static void RefreshTips();
    // Installs RefreshTips as the hook that TorkaString::Init runs when it activates a language.
    static void InstallRefreshHook();
    // The next tip for the player's faction and level; after 50 misses the tip reached last; "" without
    // tips.
    static std::string GetNextTip();
    // Parses one text id's second part: "US", "GE(3~10)", "(~5)" ...
    static TipItem ParseTip(const std::string& idPart, std::string message);
    static const std::vector<TipItem>& Tips();
    static void SetTips(std::vector<TipItem> tips);

    // The first time, "Widgets/Tip" below this object with "OnNextTipClick"; the tip object shown only
    // when tips exist; then the next tip.
    void Show();
    void Hide();
    void ShowNextTip();
    // A non-empty message replaces the tip shown.
    void OverrideTip(const std::string& message);

private:
    void Publish(const std::string& message);

    Host::Ref<Host::SceneObject> mTipObj;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
};

}  // namespace Torka
