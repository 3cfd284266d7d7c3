// The 2v2 launch popup of the battle tab's 2v2 button: create a party room, join one by its five-digit
// code, or go to 2v2 match-making alone (quick match). One of nine pictures is drawn for it.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

#include <cstdint>
#include <string>

namespace Host {
class InputField;
}
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class TeamPlayLaunchUI : public Host::Cloneable<TeamPlayLaunchUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(TeamPlayLaunchUI)

    static constexpr int32_t PictureCount = 9;
    static constexpr int32_t FirstRoomCode = 10000;
    static constexpr int32_t LastRoomCode = 99999;

    bool FullScreenUI() const override { return true; }

    // Opens the popup (template "TeamPlayLaunch") and binds it under parent; none without a layer manager.
    static TeamPlayLaunchUI* Show(Nimbra::NimbraDatayard* parent);
    // The actions "PopupClose", "CreateRoom", "JoinRoom", "QuickMatch" and the drawn picture "RandImg";
    // submitting the code input tagged "EnterCodeLabel" joins as "JoinRoom" does.
    void Init(Nimbra::NimbraDatayard* parent);

    void OnCreateRoomButton();
    void OnJoinRoomButton();
    void OnQuickMatchButton();

    // A typed room code: its number, 0 when it does not read as one.
    static int32_t ParseRoomCode(const std::string& text);
    static bool IsRoomCode(int32_t code) { return code >= FirstRoomCode && code <= LastRoomCode; }

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    Host::InputField* CodeInput() const;

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
};

}  // namespace Torka
