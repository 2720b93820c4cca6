// The rules a World goes by, as bytes: its catalogue of materials (every record and their count) and its
// reaction table. A saved field carries them (world/state_image.h), and so does every state a recording
// or the undo history keeps, so that a field goes on by the rules it was made with, whatever catalogue
// the program that opens it has built in. docs/file-format.md describes the bytes.
#pragma once

#include "world/world.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace granulix {

// The longest name a material may have in the bytes, and how many records and reactions they can hold.
inline constexpr uint32_t kMaxMaterialNameBytes = 64;
inline constexpr uint32_t kMaxRuleRecords = kMaxMaterial + 1;
inline constexpr uint32_t kMaxReactionRules = (kMaxMaterial + 1) * (kMaxMaterial + 1);

// Appends the rules of `world` to `out`: the catalogue's records up to its last one that holds anything
// (the rest are all zero), then the reactions that are not zero, in order of self and neighbour.
void encodeRules(const World& world, std::vector<uint8_t>& out);
inline std::vector<uint8_t> encodeRules(const World& world) {
    std::vector<uint8_t> out;
    encodeRules(world, out);
    return out;
}

// Checks that `bytes` are whole rules that the tick can go by: kinds that are Kind's enumerators,
// material numbers in 0..100, colours 0xRRGGBB, names of at most kMaxMaterialNameBytes without control
// characters, reactions each once and in order. Empty when they are; then, when `into` is given, its
// catalogue (with the count) and its reaction table become these, and nothing else of it changes. Else
// a Czech message naming what is wrong and where, and `into` is untouched.
std::string readRules(std::span<const uint8_t> bytes, World* into = nullptr);

} // namespace granulix
