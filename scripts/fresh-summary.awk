#!/usr/bin/awk -f
# Sums up a log of scripts/test-fresh.sh: each line "SECONDS TEXT", phases begun by "=== NAME".
# Prints each phase's time, the packages it installed (count, download size, install time) and, for
# `make run`, its configure and build times.

function megabytes(amount, unit) {
    gsub(",", "", amount)
    if (unit == "B") return amount / 1e6
    if (unit == "kB") return amount / 1e3
    if (unit == "GB") return amount * 1e3
    return amount
}

{ t = $1 + 0; text = substr($0, length($1) + 2) }

text ~ /^=== / {
    if (phase != "") ends[phase] = t
    phase = substr(text, 5)
    order[++phases] = phase
    begins[phase] = t
    configured = t
    next
}
text ~ /^Packages ready: / {
    split(text, words, " ")
    installing[phase] += words[7]
    configured = t
}
text ~ / newly installed, / { split(text, words, " "); count[phase] += words[3] }
text ~ /^Need to get / {
    split(text, words, " ")
    amount = words[4]
    unit = words[5]; sub("/.*", "", unit) # "12.3 MB/165 MB": what is still to fetch
    download[phase] += megabytes(amount, unit)
}
text ~ /^-- Build files have been written/ && phase == "make run" {
    configure = t - configured
    buildStart = t
}

END {
    ends[phase] = t
    printf "%-24s %8s %9s %10s %12s\n", "phase", "seconds", "packages", "download", "installing"
    total = 0
    for (i = 1; i <= phases; i++) {
        p = order[i]
        if (p == "done" || p == "program started") continue
        span = ends[p] - begins[p]
        if (p == "make run") span = begins["program started"] - begins[p]
        printf "%-24s %8.0f %9d %8.0f MB %10.0f s\n", p, span, count[p], download[p], installing[p]
        if (p != "debootstrap" && p != "make run") testTotal += span
        packages += count[p]; megabytesAll += download[p]
    }
    if (buildStart != "") {
        printf "make run: configure %.0f s, build %.0f s, program started %.0f s after the command\n",
            configure, begins["program started"] - buildStart, begins["program started"] - begins["make run"]
    }
    printf "make test: %.0f s (%.1f min) in all\n", testTotal, testTotal / 60
    printf "packages: %d installed, %.0f MB downloaded (debootstrap's own not counted)\n",
        packages - count["debootstrap"], megabytesAll - download["debootstrap"]
}
