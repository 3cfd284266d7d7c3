// The aim line of a party of the viewer's team on the ground: green from the squad to its deploy
// marking, red to its assault target. The deploy line hides for good once the leader comes within its
// view range + 3 of a living structure of the other team; a line shorter than 0.01 collapses.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Host {
class SceneObject;
}

namespace Torka {

class PartyInstance;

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

    explicit UnitAimLine(PartyInstance* party = nullptr) : mPartyInst(party) {}
    ~UnitAimLine();
    UnitAimLine(const UnitAimLine&) = delete;
    UnitAimLine& operator=(const UnitAimLine&) = delete;

    void Init() { mInit = true; }
    bool Initialized() const { return mInit; }
    // Each frame, for a party of the viewer's team that has appeared, from its leader's movement: red to
    // the assault aim point or target (none while the target's line is off), else green to the deploy
    // marking until the deploy line hides, else none.
    void FrameStep(float deltaTime);
    // A new type returns the current line object to the pool and takes the type's template (none for None).
    void SetLineType(AimLineType type);
    // The line object stands at the end point; its "Line" looks back at the party along the ground.
    void SetLinePos(Vec2 endPos);
    AimLineType Type() const { return mType; }
    Host::SceneObject* LineObject() const { return mAimObj; }
    void Release() { SetLineType(AimLineType::None); }
    // Sticky: once hidden, the deploy line stays hidden. Checked when more than 10 ticks have passed
    // since the last check.
    bool CheckDeployLineHidden(int32_t tick, Vec2 leader, float viewRange, std::span<const Vec2> structures);

private:
    PartyInstance* mPartyInst = nullptr;
    Host::SceneObject* mAimObj = nullptr;
    Host::SceneObject* mLineTm = nullptr;
    bool mInit = false;
    AimLineType mType = AimLineType::None;
    bool mHideDeployLine = false;
    int32_t mLastCheckTick = 0;
};

}  // namespace Torka
