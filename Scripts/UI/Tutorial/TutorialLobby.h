// A lobby phase of the tutorial. Only what the lobby screens ask of it today; its highlight steps come
// with the lobby tutorial's screens.
#pragma once

#include "Scripts/UI/Tutorial/TutorialBase.h"

#include <string>

namespace Torka {

class TutorialLobby : public TutorialBase
{
public:
    // A screen's request of the phase succeeded: recorded as "TutorialLobby.OnPacketSuccess: <command>".
    void OnPacketSuccess(const std::string& command);
    // The phase's highlight overlay is shown: the taps it points at go through.
    bool IsHighlightShown() const { return mHighlightShown; }
    void SetHighlightShown(bool shown) { mHighlightShown = shown; }

private:
    bool mHighlightShown = false;
};

}  // namespace Torka
