// The mail box: the account's mails of the lobby's faction (and those of no faction), newest first, each
// with its title, message, time left and reward. A mail's reward is taken alone or with all the others;
// a mail without a reward left to take can be deleted. Opening records the highest mail id on the device,
// which the lobby's new-mail badge compares against.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Host {
class ScrollArea;
class SceneObject;
}  // namespace Host

namespace Nimbra {
class NimbraDatayard;
}  // namespace Nimbra

namespace Torka {

struct MailItem;
struct S_TakeMail;

class MailBoxUI : public Host::Cloneable<MailBoxUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(MailBoxUI)
    static constexpr const char* ScrollViewTag = "MailBoxList";
    static constexpr const char* RewardItemTemplate = "Widgets/MailBoxReward_Unit";
    static constexpr const char* ItemTemplate = "Widgets/MailBox_Unit";
    // The rows are built this long after the opening (and after taking every mail).
    static constexpr float CreateDelaySec = 0.1f;
    static constexpr float MoveSec = 0.3f;
    // A mail's shown time left runs from its sending over 30 days.
    static constexpr int32_t KeepSeconds = 2592000;

    // One row: the mail's id, its top edge once laid out, its scene object (carrying its binding node).
    struct MailBoxObj
    {
        int32_t Id = 0;
        int32_t Pos = 0;
        Host::Ref<Host::SceneObject> ItemObj;

        Nimbra::NimbraDatayard* Datayard() const;
        // The height of the row's "Background" widget; 0 without one.
        int32_t Height() const;
    };

    MailBoxUI() = default;
    MailBoxUI(const MailBoxUI& other) : Cloneable(other) {}
    ~MailBoxUI() override;

    // Opens the mail box under dataParent (the binding root when null): drops the expired mails at once
    // and builds the rows CreateDelaySec later.
    void Init(Nimbra::NimbraDatayard* dataParent);
    void Close(bool immediate) override;

    // Removes every expired mail (MailItem::IsExpired) from the account's mail box; nothing is sent.
    static void DeleteExpireMail();
    // The row template's rows for the mails of the lobby's faction or of none, highest id first.
    void CreateMailBox();
    // Fills the rows and lays them out from the pivot; "IsEmptyMailBox" when nothing is shown.
    void RepositionMail();
    void RefreshMailBoxData();
    // The row index and line the layout starts from.
    std::pair<int32_t, int32_t> FindPivotItem();
    void ArrangeItems(int32_t pivotItem, int32_t pivotLine);
    void MoveToPos();
    // The message's text: "id|value" shows the text of id with {Value} = value, an id without text (or
    // no table) the message as written; empty for an empty message.
    static std::string GetMessage(const std::string& message);
    // Seconds left before the mail's shown expiry (below 0 once past).
    static int32_t RemainSeconds(const MailItem& mail);

    void OnClickDeleteBtn(int32_t mailId);
    void OnDeleteSuccess(int32_t mailId);
    void OnDeleteError(int32_t code);
    void DeleteMailBoxObj(int32_t mailId);
    void DeleteMailBoxObjAll();
    void OnAllTakeReward();
    // "TakeMail" of one mail (0: every mail) for the lobby's faction.
    void SendPacket(int32_t mailId);
    void OnTakeMailSuccess(const S_TakeMail& reply, int32_t mailId);
    void OnTakeMailError(int32_t code);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::vector<MailBoxObj>& Rows() const { return mMailBoxObjList; }
    bool AllItemInPanel() const { return mAllItemInPanel; }

private:
    // The rows built and laid out, the highest mail id stored for the badge, the badges refreshed.
    void BuildRows();
    Host::ScrollArea* ScrollView() const;
    void SetEmpty(bool empty);
    int32_t Interval() const;

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::vector<MailBoxObj> mMailBoxObjList;
    bool mAllItemInPanel = false;
    OstrelLib::Engine::LRoutine mCreateRoutine;
};

}  // namespace Torka
