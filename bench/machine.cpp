/*
 * Turns the kernel's text about the processor and its caches into a CPU model and a one-line
 * description. thisMachine does the file reading and hands plain text and a list of caches to
 * cpuModelOf and describeMachine, which work on their arguments alone. Both split the text with
 * fieldsOf and look keys up by exact, case-sensitive name. Whatever can't be read becomes an empty
 * string, and the part of the description that needs it is dropped.
 */
#include "machine.h"

#include <fstream>
#include <sstream>

namespace granulix::bench {

namespace {

std::string trimmed(std::string_view text) {
    const auto begin = text.find_first_not_of(" \t\r");
    // Blank text has to leave here: substr throws when its start is npos.
    if (begin == std::string_view::npos) return {};
    return std::string(text.substr(begin, text.find_last_not_of(" \t\r") + 1 - begin));
}

// The lines of a /proc/cpuinfo text as key and value, in order.
std::vector<std::pair<std::string, std::string>> fieldsOf(std::string_view cpuinfo) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::istringstream lines{std::string(cpuinfo)};
    std::string line;
    while (std::getline(lines, line)) {
        // Splits at the first colon, so a value may hold colons itself. Lines without one, such as
        // the blank lines between processors, are skipped. Repeated keys are all kept, which the
        // count of processors relies on.
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        fields.emplace_back(trimmed(std::string_view(line).substr(0, colon)),
                            trimmed(std::string_view(line).substr(colon + 1)));
    }
    return fields;
}

// The first value of `key` (the first processor's), or empty.
std::string firstOf(const std::vector<std::pair<std::string, std::string>>& fields, std::string_view key) {
    for (const auto& [name, value] : fields)
        if (name == key) return value;
    return {};
}

// "32K" as "32 KiB", "8192K" as "8 MiB"; anything else as it is.
std::string readableSize(const std::string& size) {
    // Digits followed by one final K, ten characters at most: nine digits fit any unsigned long,
    // so stoul cannot throw.
    const bool kibibytes = size.size() >= 2 && size.size() <= 10 && size.back() == 'K' &&
                           size.find_first_not_of("0123456789") == size.size() - 1;
    if (!kibibytes) return size;
    const unsigned long kib = std::stoul(size.substr(0, size.size() - 1));
    // Only whole mebibytes change unit: "1536K" stays "1536 KiB".
    if (kib >= 1024 && kib % 1024 == 0) return std::to_string(kib / 1024) + " MiB";
    return std::to_string(kib) + " KiB";
}

std::string cacheName(const CacheLevel& cache) {
    const std::string level = "L" + std::to_string(cache.level);
    if (cache.type == "Data") return level + "d";
    if (cache.type == "Instruction") return level + "i";
    return level;
}

// A file that cannot be opened gives an empty string, which thisMachine takes as the end of the
// caches.
std::string readLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return trimmed(line);
}

} // namespace

std::string cpuModelOf(std::string_view cpuinfo) {
    std::string fallback;
    for (const auto& [name, value] : fieldsOf(cpuinfo)) {
        if (value.empty()) continue;
        if (name == "model name") return value;
        // Kept rather than returned, because a "model name" further down still wins.
        if (fallback.empty() && (name == "Hardware" || name == "Model")) fallback = value;
    }
    return fallback.empty() ? "unknown CPU" : fallback;
}

std::string describeMachine(std::string_view cpuinfo, const std::vector<CacheLevel>& caches) {
    const auto fields = fieldsOf(cpuinfo);
    std::string text = cpuModelOf(cpuinfo);

    static constexpr std::pair<std::string_view, std::string_view> kIdentity[] = {
        {"cpu family", "family"}, {"model", "model"}, {"stepping", "stepping"}};
    std::string identity;
    for (const auto& [key, label] : kIdentity) {
        const std::string value = firstOf(fields, key);
        if (!value.empty()) identity += (identity.empty() ? "" : ", ") + std::string(label) + " " + value;
    }
    if (!identity.empty()) text += " (" + identity + ")";

    // One "processor" entry stands for each logical CPU.
    int processors = 0;
    for (const auto& field : fields)
        if (field.first == "processor") ++processors;
    if (processors > 0)
        text += "; " + std::to_string(processors) + (processors == 1 ? " logical CPU" : " logical CPUs");

    std::string sizes;
    for (const CacheLevel& cache : caches)
        if (cache.level > 0 && !cache.size.empty())
            sizes += (sizes.empty() ? "" : ", ") + cacheName(cache) + " " + readableSize(cache.size);
    if (!sizes.empty()) {
        text += "; caches " + sizes;
    } else if (const std::string size = firstOf(fields, "cache size"); !size.empty()) {
        // Some virtual machines list no caches under /sys; /proc/cpuinfo still gives one size, without
        // saying which level it is (the L2 of one core on AMD, the shared last level on Intel).
        text += "; cache size " + size + " (level not given)";
    }
    return text;
}

Machine thisMachine() {
    std::ifstream in("/proc/cpuinfo");
    std::ostringstream cpuinfo;
    cpuinfo << in.rdbuf();

    std::vector<CacheLevel> caches;
    for (int index = 0; index < 16; ++index) {
        const std::string folder = "/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(index) + "/";
        const std::string level = readLine(folder + "level");
        // Cache folders are numbered from 0 without gaps, so the first without a level ends the
        // list.
        if (level.empty()) break;
        // At most two digits reach stoi, so it cannot throw; any other level skips just that
        // cache.
        if (level.size() > 2 || level.find_first_not_of("0123456789") != std::string::npos) continue;
        caches.push_back({std::stoi(level), readLine(folder + "type"), readLine(folder + "size")});
    }
    return {cpuModelOf(cpuinfo.str()), describeMachine(cpuinfo.str(), caches)};
}

} // namespace granulix::bench
