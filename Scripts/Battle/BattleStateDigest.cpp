/*
 * Serialises the generator state and the actors into one byte buffer and hashes it at the end. The
 * order and width of the Put calls define the digest, so changing either changes the result for
 * the same battle.
 */
#include "Scripts/Battle/BattleStateDigest.h"

#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/AttackComp.h"

#include <algorithm>
#include <vector>

namespace Torka {

namespace {

// Collects the little-endian bytes of the digested values.
class ByteWriter
{
public:
    // Shifting makes the byte order independent of the host: 0x1234 with width 2 is stored as 34
    // 12. Bits above the width are dropped.
    void Put(uint64_t value, int width)
    {
        for (int i = 0; i < width; ++i)
            mBytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    void Put32(int32_t value) { Put(static_cast<uint32_t>(value), 4); }
    std::span<const uint8_t> Bytes() const { return mBytes; }

private:
    std::vector<uint8_t> mBytes;
};

}  // namespace

uint64_t Fnv1a64(std::span<const uint8_t> bytes, uint64_t digest)
{
    for (const uint8_t b : bytes) {
        digest ^= b;
        digest *= FnvPrime;
    }
    return digest;
}

uint64_t BattleStateDigest(const BattleMachine& machine)
{
    ByteWriter out;
    const auto& random = machine.Random().State();
    out.Put(random.s0, 8);
    out.Put(random.s1, 8);

    BattleField::ActorList actors;
    machine.Field().QueryAllActors(actors);
    // Sorting by key keeps the digest independent of the order in which the field returns its
    // actors.
    std::sort(actors.begin(), actors.end(),
              [](const ActorComp* a, const ActorComp* b) { return a->FieldKey < b->FieldKey; });
    for (const ActorComp* actor : actors) {
        out.Put32(actor->FieldKey);
        out.Put32(actor->Pos().X.RawValue());
        out.Put32(actor->Pos().Y.RawValue());
        out.Put(static_cast<uint16_t>(actor->Dir().RawValue()), 2);
        out.Put32(actor->HP());
        const AttackComp* attack = actor->Get<AttackComp>();
        const ActorComp* target = attack ? attack->Target() : nullptr;
        // Only the target's key is written, since a pointer value would differ between runs.
        out.Put32(target ? target->FieldKey : 0);
    }
    return Fnv1a64(out.Bytes());
}

}  // namespace Torka
