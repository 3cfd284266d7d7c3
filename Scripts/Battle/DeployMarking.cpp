/*
 * Resolves a marking when asked, so a marked actor gives its position now rather than where it was
 * marked.
 */
#include "Scripts/Battle/DeployMarking.h"

#include "Scripts/Battle/Component/ActorComp.h"

namespace Torka {

const DeployMarking DeployMarking::None{};

OstrelLib::DVector2 DeployMarking::GetMarkingPos() const
{
    if (MarkActor)
        return MarkActor->Pos();
    return MarkGround.value_or(OstrelLib::DVector2());
}

}  // namespace Torka
