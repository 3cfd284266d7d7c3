// The cross-promotion pop-up for another game of the same maker: it opens the other game's store page
// (the first press records the click on the server), shows and copies this game's promotion code, and
// redeems a reward code obtained in the other game. The server recomputes the reward, once per account.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Host {
class InputField;
}
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct CrossPromotionData;

class CodePromotionUI : public Host::Cloneable<CodePromotionUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(CodePromotionUI)

    // The layer's template.
    static constexpr const char* Template = "CodePromotionPopup";
    // Reward presses closer than this to the end of the last reward request are ignored.
    static constexpr int32_t RewardCheckSeconds = 2;

    CodePromotionUI();
    // A copy starts unbound: its node and input belong to the layer it is opened as.
    CodePromotionUI(const CodePromotionUI& other);
    ~CodePromotionUI() override;

    // Opens the layer on the normal stack with its template; none without a layer manager.
    static CodePromotionUI* Open();

    // Installs the node under datayard (the document root when none) and keeps the other game's
    // package id.
    void Init(Nimbra::NimbraDatayard* datayard, const std::string& packageName);
    // The plain layer close.
    void Close(bool immediate) override;

    void OnPlayButton();
    void OnViewCodeButton();
    void OnPromotionCode();
    void OnGetRewardButton();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    Host::InputField* CodeInput() const { return mCodeInput.Get(); }
    const std::string& PackageName() const { return mPackageName; }

private:
    void OpenCrossApp();
    void PublishPlayButton();
    void OnReward();
    // The data row of a package id; none without one.
    static const CrossPromotionData* Row(const std::string& packageName);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<Host::InputField> mCodeInput;
    int32_t mCodeCheckTime = 0;
    bool mRewardInFlight = false;
    std::string mPackageName;
};

}  // namespace Torka
