// Which machine a benchmark run was taken on. Ratios to memory_pass depend on it (a machine with small
// caches makes the floor, which writes every swept cell, dearer than the ticks, which write few), so
// the results say more than the model name, which a virtual machine often cuts down to "AMD EPYC".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace granulix::bench {

// One of a core's caches, as the kernel lists them under /sys/devices/system/cpu/cpu0/cache.
struct CacheLevel {
    int level = 0;
    std::string type; // "Data", "Instruction", "Unified"
    std::string size; // "32K", "8192K"
};

// The CPU model of a /proc/cpuinfo text: "model name" where the kernel gives one (x86), otherwise the
// names other machines use for it (ARM boards give "Hardware" or "Model"); "unknown CPU" without any.
std::string cpuModelOf(std::string_view cpuinfo);

// "AMD EPYC (family 23, model 1, stepping 2); 2 logical CPUs; caches L1d 32 KiB, L1i 64 KiB,
// L2 512 KiB, L3 8 MiB". Each part only as far as it is known; without `caches`, the one "cache size"
// that /proc/cpuinfo gives, if any.
std::string describeMachine(std::string_view cpuinfo, const std::vector<CacheLevel>& caches);

// The machine this runs on: its CPU model alone, for short captions, and described in full.
struct Machine {
    std::string model;
    std::string description;
};
Machine thisMachine();

} // namespace granulix::bench
