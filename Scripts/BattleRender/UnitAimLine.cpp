#include "Scripts/BattleRender/UnitAimLine.h"

#include <cmath>

namespace Torka {

std::string UnitAimLine::TemplateName(AimLineType type)
{
    switch (type) {
    case AimLineType::Deploy:
        return "UI/AimLine_Green";
    case AimLineType::Assault:
        return "UI/AimLine_Red";
    default:
        return {};
    }
}

UnitAimLine::LineShape UnitAimLine::Shape(Vec3 start, Vec3 end)
{
    const float dx = start.x - end.x;
    const float dy = start.y - end.y;
    const float dz = start.z - end.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (length > kCollapseLength)
        return {{1, 1, length}, false};
    return {};
}

bool UnitAimLine::NearStructure(Vec2 leader, float viewRange, std::span<const Vec2> structures)
{
    const float range = viewRange + kDeployHideMargin;
    for (const Vec2& s : structures) {
        const float dx = s.x - leader.x;
        const float dy = s.y - leader.y;
        if (dx * dx + dy * dy < range * range)
            return true;
    }
    return false;
}

bool UnitAimLine::CheckDeployLineHidden(int32_t tick, Vec2 leader, float viewRange, std::span<const Vec2> structures)
{
    if (mHideDeployLine)
        return true;
    if (tick - mLastCheckTick > kCheckEveryTicks) {
        mLastCheckTick = tick;
        mHideDeployLine = NearStructure(leader, viewRange, structures);
    }
    return mHideDeployLine;
}

}  // namespace Torka
