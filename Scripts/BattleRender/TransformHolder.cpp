/*
 * Records a hierarchy's local poses in one flat list and writes them back on request. The list
 * holds raw pointers, so the recorded transforms must still exist when Apply runs.
 */
#include "Scripts/BattleRender/TransformHolder.h"

#include "Host/SceneObject.h"
#include "Host/Transform.h"

namespace Torka {

namespace {

void Collect(Host::Transform& tm, std::vector<TransformHolder::TxData>& out)
{
    out.push_back({&tm, tm.LocalPosition(), tm.LocalRotation(), tm.LocalScale()});
    for (int32_t i = 0; i < tm.ChildCount(); ++i)
        Collect(tm.GetChild(i), out);
}

}  // namespace

void TransformHolder::Init()
{
    if (!mTransforms)
        Gather();
    else
        Apply();
}

void TransformHolder::Gather()
{
    // Replaces any earlier record, so calling Gather again makes the current pose the one to
    // restore.
    mTransforms.emplace();
    Collect(GetTransform(), *mTransforms);
}

void TransformHolder::Apply()
{
    if (!mTransforms)
        return;
    for (const TxData& d : *mTransforms) {
        d.tm->SetLocalPosition(d.localPosition);
        d.tm->SetLocalRotation(d.localRotation);
        d.tm->SetLocalScale(d.localScale);
    }
}

}  // namespace Torka
