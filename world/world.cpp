#include "world/world.h"

namespace granulix {

namespace {
bool isMaterialNumber(int32_t m) {
    return m >= 0 && m <= kMaxMaterial;
}
} // namespace

void registerMaterial(Tallsur& s, const std::string& name, int32_t kind, uint32_t color, int32_t timer,
                      int32_t weight, bool flows, int32_t burnTime, int32_t reach, int32_t product) {
    // The catalogue is full, or its count is no count at all: never write outside it.
    if (s.count < 0 || s.count >= kMaxMaterial) return;
    ++s.count;
    Tsur& record = s.catalogue[s.count];
    record.name = name;
    record.kind = static_cast<Kind>(kind);
    record.color = color;
    record.timer = timer;
    record.weight = weight;
    record.flows = flows ? 1 : 0;
    record.reach = reach;
    record.burnTime = burnTime;
    record.product = product;
    // emitMaterial and emitInterval stay as they are: an emission may be set before registration.
}

void setEmission(Tallsur& state, int32_t material, int32_t emitMaterial, int32_t emitInterval) {
    if (!isMaterialNumber(material)) return;
    Tsur& record = state.catalogue[material];
    record.emitMaterial = emitMaterial;
    record.emitInterval = emitInterval;
}

void setReaction(ReactionTable& reactions, int32_t self, int32_t neighbour, int32_t result) {
    if (!isMaterialNumber(self) || !isMaterialNumber(neighbour)) return;
    const size_t row = static_cast<size_t>(self) * kReactionRowLength;
    reactions[row + neighbour] = result;
}

} // namespace granulix
