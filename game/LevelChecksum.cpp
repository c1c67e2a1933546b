/*
 * Adds one weighted term per value and mixes the total at the end. Because terms are only summed,
 * their order makes no difference; Final changes a copy, so more values may follow.
 */
#include "game/LevelChecksum.h"

namespace {

// One distinct odd weight per field, in LevelField order.
constexpr uint32_t kWeights[] = {
    0x2545F491u, 0x9E3779B1u, 0x85EBCA77u, 0xC2B2AE3Du, 0x27D4EB2Fu, 0x165667B1u, 0xD3A2646Bu, 0xFD7046C5u,
};

} // namespace

void LevelChecksum::Add(LevelField field, int32_t value)
{
    uint32_t u = static_cast<uint32_t>(value);
    this->sum += kWeights[static_cast<int>(field)] * (u * u + 0x9E37u * u + 1u);
}

int32_t LevelChecksum::Final() const
{
    uint32_t s = this->sum;
    s ^= s >> 16;
    s *= 0x85EBCA6Bu;
    s ^= s >> 13;
    s *= 0xC2B2AE35u;
    s ^= s >> 16;
    return static_cast<int32_t>(s);
}
