// The maintenance screen: opened at depth 600 when the server reports maintenance, it counts down to the
// expected end, offers the server's link and a reconnect that starts a new login.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

#include <cstdint>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class ServerDownUI : public Host::Cloneable<ServerDownUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(ServerDownUI)

    static constexpr int32_t kDepth = 600;

    // `info` is "end|textId|link": the end in game seconds (now + 3600 when it is no integer), a text
    // id below "System.Text" (default "ServerDownDesc") and a link (default none). Publishes
    // "ServerDownDesc", "OnClickLink", "OnClickReconnect", "hasLink" and "done" = false.
    void Init(const std::string& info);
    // Opens the screen with `info` over the UI root; none without a bound layer manager (headless).
    static ServerDownUI* Show(const std::string& info);

    void OnClickLink();
    // Closes the screen and starts a new login.
    void OnClickReconnect();

    int32_t EndTS() const { return mEndTS; }
    const std::string& Link() const { return mLink; }
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

protected:
    void OnUpdate() override;

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    int32_t mEndTS = 0;
    std::string mLink;
    bool mDone = false;
};

}  // namespace Torka
