// The settings screen's pop-ups: the language choice, the credits roll that closes itself when its clip
// ends, and a plain pop-up of scrolling text (the developer tools' unit detail view uses it too).
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

#include <functional>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class ChangeLanguagePopupUI : public Host::Cloneable<ChangeLanguagePopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(ChangeLanguagePopupUI)

    ChangeLanguagePopupUI();
    ChangeLanguagePopupUI(const ChangeLanguagePopupUI& other);
    ~ChangeLanguagePopupUI() override;

    // Fills the grid "ChangeLanguageGrid" with one item per language the game data offers, in its order:
    // "ChangeLanguageName" (the language's own name) and "OnSelectChangeLanguage" (UI sound 2, the
    // callback with the code, then the popup closes). "PopupClose" closes it without a choice.
    void Init(Nimbra::NimbraDatayard* datayard, std::function<void(const std::string&)> onSelectLanguage);

    // The language's own name: the text of "Settings.Language.CODE", the code itself without one.
    static std::string LanguageName(const std::string& code);
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    void OnSelect(const std::string& code);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::function<void(const std::string&)> mOnSelectLanguage;
};

class CreditUI : public Host::Cloneable<CreditUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(CreditUI)

    CreditUI();
    CreditUI(const CreditUI& other);
    ~CreditUI() override;

    // Installs the node ("Close" is the back-button behaviour) and schedules the close after the length
    // of the layer's animation clip. A layer without a clip (or with one of no length) stays until closed.
    void Init(Nimbra::NimbraDatayard* dataParent);
    // Stops the scheduled close first, so closing by hand and the timer never close twice.
    void Close(bool immediate) override;

    // The length of the roll's clip in seconds: the clip the layer plays on creation, else its first;
    // 0 without one.
    float RollLength() const;
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    OstrelLib::Engine::LRoutine mCloseCoroutine;
};

class TextScrollPopupUI : public Host::Cloneable<TextScrollPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(TextScrollPopupUI)

    // The fixed title.
    static constexpr const char* Title = "정보";

    TextScrollPopupUI();
    TextScrollPopupUI(const TextScrollPopupUI& other);
    ~TextScrollPopupUI() override;

    // "Title" = the fixed title, "Desc_Label" = desc; "Close" and "Confirm" both close it.
    void Init(Nimbra::NimbraDatayard* parentDatayard, const std::string& desc);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
};

}  // namespace Torka
