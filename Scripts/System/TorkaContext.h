// The application context: the component on the first scene's root object whose creation starts the
// client. Created, it sets the frame loop (60 frames, background loading Normal, vertical sync off),
// hooks the engine log to Torka::SendCrashLog and calls Torka::Init with its object. Each frame it hands
// a back-key press to the UI manager.
#pragma once

#include "Host/Component.h"

#include <cstdint>

namespace Torka {

class TorkaContext : public Host::Cloneable<TorkaContext>
{
public:
    static constexpr int32_t TargetFrameRate = 60;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    uint64_t mLogToken = 0;
};

}  // namespace Torka
