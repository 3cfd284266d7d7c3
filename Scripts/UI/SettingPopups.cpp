/*
 * Implements three pop-ups opened with a parent data node: a language list, a credits roll and a
 * scrolling text. Each Init installs a node on the layer's own object, keeps a Ref to it and binds
 * the close buttons to the back-button behaviour. The language list reports a choice through its
 * callback before closing, and the credits also close on a timer taken from their clip.
 */
#include "Scripts/UI/SettingPopups.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"

#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// A pop-up opened without a parent node hangs its own node under the UI root instead.
Nimbra::NimbraDatayard& InstallOwnerNode(Host::SceneObject& owner, Nimbra::NimbraDatayard* parent)
{
    return Nimbra::NimbraDatayard::Install(owner, parent != nullptr ? parent : NimbraRoot());
}

}  // namespace

// ---- ChangeLanguagePopupUI

ChangeLanguagePopupUI::ChangeLanguagePopupUI() = default;
// Passes only the base to the copy. The node and the callback start empty, so a clone needs its
// own Init before its buttons work.
ChangeLanguagePopupUI::ChangeLanguagePopupUI(const ChangeLanguagePopupUI& other) : Cloneable(other) {}
ChangeLanguagePopupUI::~ChangeLanguagePopupUI() = default;

void ChangeLanguagePopupUI::Init(Nimbra::NimbraDatayard* datayard,
                                 std::function<void(const std::string&)> onSelectLanguage)
{
    Nimbra::NimbraDatayard& node = InstallOwnerNode(Owner(), datayard);
    mDatayard = &node;
    mOnSelectLanguage = std::move(onSelectLanguage);
    // The close action is bound before the grid is looked up, so the pop-up can still be closed
    // when the grid is missing. The base type is named because OnBackButton is a member of the
    // base; an override in the pop-up would still be the one called.
    Nimbra::BindAction<OstrelLib::Engine::LUILayerBase>(node, "PopupClose", *this,
                                                        &OstrelLib::Engine::LUILayerBase::OnBackButton);

    Nimbra::NimbraGrid* grid = Nimbra::NimbraDatayardExt::FindGrid(node, "ChangeLanguageGrid");
    if (grid == nullptr) {
        OstrelLib::LDebug::Log(OstrelLib::LDebug::LogLevel::Warning,
                               "ChangeLanguagePopupUI: the template has no grid \"ChangeLanguageGrid\"");
        return;
    }
    // Items left from an earlier fill are removed first, so a repeated Init does not list
    // languages twice.
    grid->ClearItems();
    TorkaString* strings = String();
    const std::vector<std::string> languages =
        strings != nullptr ? strings->GetAvailableLanguages() : std::vector<std::string>();
    Host::Ref<ChangeLanguagePopupUI> self = this;
    // Each action holds its own copy of the code, as the list of languages is gone once Init
    // returns, and a Ref, so a press after the pop-up is destroyed does nothing.
    for (const std::string& code : languages) {
        Nimbra::NimbraDatayard* item = grid->AddItem();
        if (item == nullptr) {
            OstrelLib::LDebug::Log(
                OstrelLib::LDebug::LogLevel::Warning,
                "ChangeLanguagePopupUI: the grid \"ChangeLanguageGrid\" has no item template");
            // A missing template would fail for each further language too, so the loop ends after
            // one warning.
            break;
        }
        item->Set("ChangeLanguageName", LanguageName(code));
        item->Set("OnSelectChangeLanguage", NimbraValue::Function([self, code] {
                      if (ChangeLanguagePopupUI* popup = self.Get())
                          popup->OnSelect(code);
                  }));
    }
    grid->Reposition();
}

std::string ChangeLanguagePopupUI::LanguageName(const std::string& code)
{
    TorkaString* strings = String();
    std::string text = strings != nullptr ? strings->Get("Settings.Language", code) : std::string();
    return text.empty() ? code : text;
}

// Reports the code first and closes afterwards. A press while the pop-up is already closing is
// ignored, so a quick double tap does not report twice.
void ChangeLanguagePopupUI::OnSelect(const std::string& code)
{
    if (IsClosing())
        return;
    PlayUISound2();
    // The callback is outside code and may close or destroy this pop-up. The Ref allows checking
    // for that afterwards, and the local copy of the function stays alive for the whole call.
    Host::Ref<ChangeLanguagePopupUI> self = this;
    if (const auto onSelect = mOnSelectLanguage)
        onSelect(code);
    if (ChangeLanguagePopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
        popup->Close(false);
}

// ---- CreditUI

CreditUI::CreditUI() = default;
// The timer is not copied either: a cloned layer has no scheduled close until its own Init runs.
CreditUI::CreditUI(const CreditUI& other) : Cloneable(other) {}
CreditUI::~CreditUI() = default;

void CreditUI::Init(Nimbra::NimbraDatayard* dataParent)
{
    Nimbra::NimbraDatayard& node = InstallOwnerNode(Owner(), dataParent);
    mDatayard = &node;
    Nimbra::BindAction<OstrelLib::Engine::LUILayerBase>(node, "Close", *this,
                                                        &OstrelLib::Engine::LUILayerBase::OnBackButton);
    // Without a usable length no timer is set. A delay of 0 would close the credits as soon as
    // they open.
    const float length = RollLength();
    if (length <= 0)
        return;
    Host::Ref<CreditUI> self = this;
    mCloseCoroutine.DelayedCall(this, length, [self] {
        if (CreditUI* credit = self.Get())
            credit->Close(false);
    });
}

// Looks only at the first clip player found in the layer. If that player starts a 45-second clip
// on creation, the result is 45, and Init closes the layer after that time.
float CreditUI::RollLength() const
{
    const auto players = Owner().GetComponentsInChildren<Host::ClipPlayer>(true);
    if (players.empty())
        return 0;
    const Host::ClipPlayer& player = *players.front();
    for (const Host::Clip& clip : player.Clips)
        if (clip.name == player.PlayOnCreate)
            return clip.length;
    return player.Clips.empty() ? 0 : player.Clips.front().length;
}

// The timer's own call comes through here as well as a close by hand, so both end the schedule in
// the same way.
void CreditUI::Close(bool immediate)
{
    mCloseCoroutine.Stop();
    LUILayerBase::Close(immediate);
}

// ---- TextScrollPopupUI

TextScrollPopupUI::TextScrollPopupUI() = default;
// A clone has no node of its own until Init installs one.
TextScrollPopupUI::TextScrollPopupUI(const TextScrollPopupUI& other) : Cloneable(other) {}
TextScrollPopupUI::~TextScrollPopupUI() = default;

void TextScrollPopupUI::Init(Nimbra::NimbraDatayard* parentDatayard, const std::string& desc)
{
    Nimbra::NimbraDatayard& node = InstallOwnerNode(Owner(), parentDatayard);
    mDatayard = &node;
    node.Set("Title", std::string(Title));
    node.Set("Desc_Label", desc);
    Nimbra::BindAction<OstrelLib::Engine::LUILayerBase>(node, "Close", *this,
                                                        &OstrelLib::Engine::LUILayerBase::OnBackButton);
    // Confirming does the same as closing; no answer is reported to the opener.
    Nimbra::BindAction<OstrelLib::Engine::LUILayerBase>(node, "Confirm", *this,
                                                        &OstrelLib::Engine::LUILayerBase::OnBackButton);
}

}  // namespace Torka
