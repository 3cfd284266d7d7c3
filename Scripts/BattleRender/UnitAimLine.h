// The aim line of a party of the viewer's team on the ground: green from the squad to its deploy
// marking, red to its assault target. The deploy line hides for good once the leader comes within its
// view range + 3 of a living structure of the other team; a line shorter than 0.01 collapses.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Torka {

enum class AimLineType
{
    None = 0,
    Deploy = 1,
    Assault = 2,
};

class UnitAimLine
{
public:
    struct Vec3
    {
        float x = 0, y = 0, z = 0;
    };
    struct Vec2
    {
        float x = 0, y = 0;
    };
    // The "Line" child's scale along the line from end to start: (1, 1, |d|), or zero within 0.01.
    struct LineShape
    {
        Vec3 scale;
        bool collapsed = true;
    };

    static constexpr float kCollapseLength = 0.01f;
    static constexpr float kDeployHideMargin = 3;
    static constexpr int32_t kCheckEveryTicks = 10;

    // The template of a line type: "UI/AimLine_Green" for Deploy, "UI/AimLine_Red" for Assault.
    static std::string TemplateName(AimLineType type);
    static LineShape Shape(Vec3 start, Vec3 end);
    // True when the leader stands within viewRange + 3 of any of the structures.
    static bool NearStructure(Vec2 leader, float viewRange, std::span<const Vec2> structures);

    void Init() { mInit = true; }
    bool Initialized() const { return mInit; }
    void SetLineType(AimLineType type) { mType = type; }
    AimLineType Type() const { return mType; }
    void Release() { mType = AimLineType::None; }
    // Sticky: once hidden, the deploy line stays hidden. Checked when more than 10 ticks have passed
    // since the last check.
    bool CheckDeployLineHidden(int32_t tick, Vec2 leader, float viewRange, std::span<const Vec2> structures);

private:
    bool mInit = false;
    AimLineType mType = AimLineType::None;
    bool mHideDeployLine = false;
    int32_t mLastCheckTick = 0;
};

}  // namespace Torka
