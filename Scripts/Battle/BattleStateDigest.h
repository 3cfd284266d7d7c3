// A digest of the whole battle state for tests and tools: unlike the state hash that drivers send (HP
// sum, flags and scores), it changes as soon as any actor moves, turns, changes HP or target, or the
// random generator draws. It is never sent and never feeds the state hash.
//
// The digest is 64-bit FNV-1a (offset basis 0xcbf29ce484222325, prime 0x100000001b3) over these raw
// values, each as little-endian bytes of its width:
//   the generator's state s0, s1 (8 bytes each);
//   then for every actor on the field, by field key ascending: the field key (4), position X and Y
//   (raw fixed point, 4 each), heading (raw angle, 2), HP (4) and the field key of the main attack's
//   target (4; 0 without a target or an attack).
#pragma once

#include <cstdint>
#include <span>

namespace Torka {

class BattleMachine;

// 64-bit FNV-1a of `bytes`, continuing from `digest` (the offset basis for a new digest).
constexpr uint64_t FnvOffsetBasis = 0xcbf29ce484222325ull;
constexpr uint64_t FnvPrime = 0x100000001b3ull;
uint64_t Fnv1a64(std::span<const uint8_t> bytes, uint64_t digest = FnvOffsetBasis);

uint64_t BattleStateDigest(const BattleMachine& machine);

}  // namespace Torka
