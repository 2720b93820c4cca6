// The report of a benchmark run: how each benchmark stands against its target, the Markdown table and
// its summary, and the chart.
#include "bench/ratio_chart.h"
#include "bench/results_table.h"
#include "bench/targets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <utility>

namespace granulix::bench {
namespace {

// A run with memory_pass at 100 µs.
std::vector<Median> run(std::vector<Median> others) {
    // The floor goes in at index 0, so the benchmarks passed in start at index 1; tests that set
    // spreads by index count on this. Times are in nanoseconds.
    others.insert(others.begin(), Median{"memory_pass", 100'000});
    return others;
}

// The ratio is the benchmark's median over that of its target's reference, which need not be
// memory_pass. No ratio means the target counts as not met, and a benchmark without a target has
// neither ratio nor verdict.
TEST(BenchTargets, EachBenchmarkStandsAgainstItsOwnLimit) {
    struct Case {
        const char* what;
        std::vector<Median> medians;
        const char* name;
        bool tracked;
        std::optional<double> ratio;
        bool met;
    };
    // 601'000 / 100'000 gives 6.01, just over the inclusive limit of 6. The stamp's 200'000 is
    // divided by the empty tick's 1'000'000 to give 0.2; against the floor it would be 2. Its
    // limit is exclusive, so exactly 0.25 fails.
    const Case cases[] = {
        {"at the limit is within it", run({{"tick_busy", 600'000}}), "tick_busy", true, 6.0, true},
        {"past the limit", run({{"tick_busy", 601'000}}), "tick_busy", true, 6.01, false},
        {"quiet field", run({{"tick_empty", 90'000}}), "tick_empty", true, 0.9, true},
        {"the stamp goes by the empty tick, not the floor",
         run({{"tick_empty", 1'000'000}, {"stamp_r32", 200'000}}), "stamp_r32", true, 0.2, true},
        {"a quarter exactly is not below a quarter", run({{"tick_empty", 100'000}, {"stamp_r32", 25'000}}),
         "stamp_r32", true, 0.25, false},
        {"without the empty tick the stamp is not measured", run({{"stamp_r32", 1'000}}), "stamp_r32", true,
         std::nullopt, false},
        {"without the floor nothing is measured",
         {{"tick_busy", 1'000}},
         "tick_busy",
         true,
         std::nullopt,
         false},
        {"a floor that took no time measures nothing",
         {{"memory_pass", 0}, {"tick_busy", 1'000}},
         "tick_busy",
         true,
         std::nullopt,
         false},
        {"the floor itself", run({}), "memory_pass", false, std::nullopt, false},
        {"a benchmark kept only for comparison", run({{"tick_basin_settled", 400'000}}), "tick_basin_settled",
         false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Standing standing = standingOf(c.name, c.medians);
        EXPECT_EQ(standing.target != nullptr, c.tracked);
        // Fatal, because the next step dereferences the standing's ratio whenever the case expects
        // one.
        ASSERT_EQ(standing.ratio.has_value(), c.ratio.has_value());
        if (c.ratio) {
            EXPECT_NEAR(*standing.ratio, *c.ratio, 1e-9);
        }
        EXPECT_EQ(standing.met, c.met);
    }
}

// A benchmark measured against itself would have a ratio of 1 whatever its speed, so a target's
// two names must differ.
TEST(BenchTargets, EveryTargetNamesABenchmarkThatIsMeasuredAgainstAnother) {
    for (const Target& target : targets()) {
        SCOPED_TRACE(std::string(target.benchmark));
        EXPECT_NE(target.benchmark, target.reference);
        EXPECT_GT(target.multiple, 0);
        // Compares addresses, so the lookup must return the entry in the list itself and not a
        // copy. Two targets for one benchmark would fail here too, as the lookup can return just
        // one of them.
        EXPECT_EQ(targetOf(target.benchmark), &target);
    }
    // What the tracked benchmarks are held to.
    const std::pair<const char*, const char*> limits[] = {
        {"tick_empty", "at most 1.2 x memory_pass"}, {"tick_settled", "at most 2 x memory_pass"},
        {"tick_busy", "at most 6 x memory_pass"},    {"tick_inferno", "at most 10 x memory_pass"},
        {"stamp_r32", "below 0.25 x tick_empty"},
    };
    for (const auto& [benchmark, limit] : limits) {
        // Stops the test before the dereference below if the benchmark has lost its target.
        ASSERT_NE(targetOf(benchmark), nullptr) << benchmark;
        EXPECT_EQ(describe(*targetOf(benchmark)), limit);
    }
    // Closes the list: a target added to the program must be added to the limits above as well.
    EXPECT_EQ(targets().size(), std::size(limits));
}

// The ratio column divides by memory_pass in every row, while the figure in the verdict divides by
// the target's own reference. For stamp_r32 these differ: 4'500 / 100'000 is 0.045, but 4'500 /
// 90'000 is 0.050.
TEST(BenchResultsTable, RowsKeepTheirOrderAndShowTargetsWithTheirVerdicts) {
    auto medians = run({{"tick_empty", 90'000},
                        {"tick_busy", 668'000},
                        {"tick_basin_settled", 394'000},
                        {"stamp_r32", 4'500},
                        {"stamp_r1", 17.2}});
    // Index 0 is the floor that run() put in front, and index 2 is tick_busy. The spread of 0.0004
    // is 0.04 %, which prints as "0.0 %"; rows whose spread was not set leave the column empty, so
    // the two can be told apart.
    medians[0].spread = 0.0412;
    medians[2].spread = 0.0004;
    EXPECT_EQ(resultsTable(medians),
              "| benchmark | median | spread | ratio to memory_pass | target | met |\n"
              "|---|---|---|---|---|---|\n"
              "| memory_pass | 100.00 µs | 4.1 % | 1.00 |  |  |\n"
              "| tick_empty | 90.00 µs |  | 0.90 | at most 1.2 x memory_pass | yes (0.90) |\n"
              "| tick_busy | 668.00 µs | 0.0 % | 6.68 | at most 6 x memory_pass | no (6.68) |\n"
              "| tick_basin_settled | 394.00 µs |  | 3.94 |  |  |\n"
              "| stamp_r32 | 4.50 µs |  | 0.045 | below 0.25 x tick_empty | yes (0.050) |\n"
              "| stamp_r1 | 17.2 ns |  | 0.00017 |  |  |\n");
    // Three of the six rows have targets, and those alone are counted: tick_empty and stamp_r32
    // are met, tick_busy is not.
    EXPECT_EQ(targetSummary(medians), "Targets met: 2 of 3; missed: tick_busy (6.68).");
}

// A verdict is only as sure as the medians it divides: the summary names the floor and the tracked
// benchmarks that scattered widely, and leaves out those no verdict rests on.
TEST(BenchResultsTable, UnsteadyMediansThatVerdictsRestOnAreNamed) {
    struct Case {
        const char* what;
        double floorSpread;
        double busySpread;
        double basinSpread;
        const char* summary;
    };
    // The limit of 10 % is itself steady. A spread just above it gains decimals until it no longer
    // reads as 10: 0.1004 would be 10.0 and becomes 10.04, while 0.100049 would still be 10.00
    // with two decimals and needs a third, 10.005.
    const Case cases[] = {
        {"a steady run says nothing", 0.03, 0.05, 0.02, ""},
        {"exactly at the limit is still steady", 0.10, 0.0, 0.0, ""},
        {"the floor", 0.223, 0.04, 0.0,
         "Unsteady run (repetitions scattered by more than 10.0 %): memory_pass 22.3 %. The ratios and "
         "verdicts that rest on these are no surer than that; run again while the machine is quiet."},
        {"a tracked benchmark beside the floor", 0.15, 0.12, 0.0,
         "Unsteady run (repetitions scattered by more than 10.0 %): memory_pass 15.0 %, tick_busy 12.0 %. "
         "The ratios and verdicts that rest on these are no surer than that; run again while the machine "
         "is quiet."},
        {"an untracked benchmark is not a verdict's business", 0.02, 0.02, 0.5, ""},
        {"just past the limit shows a digit more", 0.1004, 0.0, 0.0,
         "Unsteady run (repetitions scattered by more than 10.0 %): memory_pass 10.04 %. The ratios and "
         "verdicts that rest on these are no surer than that; run again while the machine is quiet."},
        {"as many digits more as it takes", 0.100049, 0.0, 0.0,
         "Unsteady run (repetitions scattered by more than 10.0 %): memory_pass 10.005 %. The ratios and "
         "verdicts that rest on these are no surer than that; run again while the machine is quiet."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto medians = run({{"tick_busy", 600'000}, {"tick_basin_settled", 400'000}});
        // The spreads are set by position: the floor first, then tick_busy and tick_basin_settled
        // in the order given to run().
        medians[0].spread = c.floorSpread;
        medians[1].spread = c.busySpread;
        medians[2].spread = c.basinSpread;
        EXPECT_EQ(steadinessSummary(medians), c.summary);
    }
    EXPECT_EQ(steadinessSummary(run({{"tick_busy", 600'000}})), "") << "single runs have no spread";
}

TEST(BenchResultsTable, AVerdictNeverShowsTheLimitItself) {
    // 6.004 would print as 6.00 beside "no"; 0.2496 as 0.25 beside "yes".
    const auto busy = run({{"tick_busy", 600'400}});
    // 600'400 / 100'000 is 6.004, so a third decimal is needed to show why the verdict is "no".
    EXPECT_NE(resultsTable(busy).find("| at most 6 x memory_pass | no (6.004) |"), std::string::npos);
    EXPECT_EQ(targetSummary(busy), "Targets met: 0 of 1; missed: tick_busy (6.004).");
    // The same from the other side: 24'960 / 100'000 is 0.2496, under an exclusive limit, and
    // needs four decimals not to read as 0.25.
    const auto stamp = run({{"tick_empty", 100'000}, {"stamp_r32", 24'960}});
    EXPECT_NE(resultsTable(stamp).find("| below 0.25 x tick_empty | yes (0.2496) |"), std::string::npos);
    // Exactly at an inclusive limit it is met, and shown as it is.
    EXPECT_NE(resultsTable(run({{"tick_busy", 600'000}})).find("| yes (6.00) |"), std::string::npos);
    // The chart's figure beside the missed bar, too.
    const auto chart = ratioChart(busy, "caption");
    ASSERT_TRUE(chart);
    EXPECT_NE(chart->find(">6.004</text>"), std::string::npos);
}

// The plain formatter knows no limit, so 6.004 becomes 6.00 here although a verdict shows it in
// full. From 0.1 upwards there are two decimals; below that two significant digits are kept,
// trailing zero included, and very small ratios turn to exponent form.
TEST(BenchResultsTable, RatiosKeepTwoSignificantDigitsBelowATenth) {
    const std::pair<double, const char*> kCases[] = {
        {6.004, "6.00"},   {0.1, "0.10"},        {0.05, "0.050"},
        {0.0457, "0.046"}, {0.00009, "9.0e-05"}, {7.6e-05, "7.6e-05"},
    };
    for (const auto& [ratio, text] : kCases)
        EXPECT_EQ(formatRatio(ratio), text) << ratio;
}

// The reference's time is divided by the tick's, so more than 1 means faster: 1'650'000 / 660'000
// is 2.50. reference_tick_empty has no tick_empty beside it in this run and is left out.
TEST(BenchResultsTable, SpeedUpsOverThePlainReferenceArePaired) {
    EXPECT_EQ(referenceSummary(run({{"tick_busy", 660'000},
                                    {"tick_inferno", 2'000'000},
                                    {"reference_tick_busy", 1'650'000},
                                    {"reference_tick_inferno", 3'600'000},
                                    {"reference_tick_empty", 1}})),
              "Against the plain reference tick: tick_busy 2.50 x as fast, tick_inferno 1.80 x as fast.");
    // Without a pair there is no sentence at all, not one with an empty list.
    EXPECT_EQ(referenceSummary(run({{"tick_busy", 660'000}})), "");
}

TEST(BenchResultsTable, SummarySaysWhatWasNotMeasured) {
    // The total counts the targets of benchmarks in this run, not the whole list of targets.
    EXPECT_EQ(targetSummary(run({{"tick_empty", 90'000}, {"tick_inferno", 900'000}})), "All 2 targets met.");
    // The floor and the basin have medians but no targets, so neither counts as tracked.
    EXPECT_EQ(targetSummary(run({{"tick_basin_settled", 1}})), "No tracked benchmark ran.");
    const std::vector<Median> noFloor = {{"tick_busy", 668'000}, {"stamp_r32", 4'500}};
    // Targets that could not be measured stay in the total and are listed apart from missed ones,
    // since nothing is known about their speed.
    EXPECT_EQ(targetSummary(noFloor), "Targets met: 0 of 2; not measured (what they are measured against did "
                                      "not run): tick_busy, stamp_r32.");
    // With a floor absent the ratio column shows a dash, and the verdict is "not measured" instead
    // of "no".
    EXPECT_NE(resultsTable(noFloor).find(
                  "| tick_busy | 668.00 µs |  | - | at most 6 x memory_pass | not measured |"),
              std::string::npos);
}

// The text of attribute `name` of the element with id `id`. (Plain searching: GCC's std::regex trips
// its own warnings in the sanitizer build.)
std::string attributeText(const std::string& svg, const std::string& id, const std::string& name) {
    // The space before id and the closing quote make the match exact: another attribute ending in
    // "id" or a longer id that begins the same way is passed over.
    const size_t at = svg.find(" id=\"" + id + "\"");
    if (at == std::string::npos) {
        // Records the failure and goes on, because the fatal ASSERT macros cannot be used in a
        // function that returns a value.
        ADD_FAILURE() << "no element " << id;
        return "";
    }
    // Steps back to the start of the tag, then cuts at the next '>', so that the attribute is
    // looked up in this element and not in a later one. This relies on no attribute value before
    // that point holding a bare '>'.
    const size_t begin = svg.rfind('<', at);
    const std::string element = svg.substr(begin, svg.find('>', at) - begin);
    // The leading space keeps "width" from matching inside "stroke-width", or "x" inside "rx".
    const std::string key = " " + name + "=\"";
    const size_t value = element.find(key);
    if (value == std::string::npos) {
        ADD_FAILURE() << id << " has no " << name;
        return "";
    }
    const size_t first = value + key.size();
    return element.substr(first, element.find('"', first) - first);
}

double attribute(const std::string& svg, const std::string& id, const std::string& name) {
    const std::string text = attributeText(svg, id, name);
    // NAN makes the EXPECT_NEAR, EXPECT_GT and EXPECT_LT checks fail, where std::stod would throw
    // on the empty text.
    return text.empty() ? NAN : std::stod(text);
}

std::string fillOf(const std::string& svg, const std::string& id) {
    return attributeText(svg, id, "fill");
}

// The colour of the legend's key for `text`: the square just before its words.
std::string legendFill(const std::string& svg, const std::string& text) {
    // The '>' and the closing tag make the words the whole text of their element, so "target met"
    // cannot match part of a longer label.
    const size_t words = svg.find(">" + text + "</text>");
    // When the words are not found, npos is carried on, so that the one check below covers a
    // missing label and a missing square.
    const size_t square = words == std::string::npos ? words : svg.rfind("<rect ", words);
    if (square == std::string::npos) {
        ADD_FAILURE() << "no key for " << text;
        return "";
    }
    // 7 is the length of the searched text, its leading space included, so this is where the
    // colour itself begins.
    const size_t value = svg.find(" fill=\"", square) + 7;
    return svg.substr(value, svg.find('"', value) - value);
}

// How much more green than red a "#rrggbb" colour has.
int greenOverRed(const std::string& color) {
    // The length and the '#' are checked first, as the fixed positions below hold for the
    // six-digit form alone; a named colour is reported as a failure.
    if (color.size() != 7 || color[0] != '#') {
        ADD_FAILURE() << "not a colour: " << color;
        return 0;
    }
    // Digits 3 and 4 are green, 1 and 2 red, both hexadecimal. "#20a040" would give 160 - 32 =
    // 128, and a colour with more red than green gives a negative number.
    return std::stoi(color.substr(3, 2), nullptr, 16) - std::stoi(color.substr(1, 2), nullptr, 16);
}

TEST(BenchRatioChart, BarsAndTargetsLieOnOneLogarithmicScale) {
    // Ratios 0.01, 1, 10 and the stamp's limit (0.25 x tick_empty = 0.25): the scale runs from a decade
    // below the shortest bar, 0.001, to 10.
    const auto medians = run({{"tick_empty", 100'000}, {"tick_inferno", 1'000'000}, {"stamp_r32", 1'000}});
    const auto chart = ratioChart(medians, "caption");
    // Fatal, because the chart is optional and every check below dereferences it.
    ASSERT_TRUE(chart);
    const double left = attribute(*chart, "bar-memory_pass", "x");
    // The floor's ratio is 1, three decades above the scale's start, so a third of its bar is one
    // decade. The checks derive the unit this way and need not know the chart's size in advance.
    const double decade = attribute(*chart, "bar-memory_pass", "width") / 3; // 0.001 to 1
    // 0.001 to 10 is four decades, and 0.001 to the stamp's 0.01 is one.
    EXPECT_NEAR(attribute(*chart, "bar-tick_inferno", "width"), 4 * decade, 0.1);
    EXPECT_NEAR(attribute(*chart, "bar-stamp_r32", "width"), decade, 0.1);
    // Each limit where its own multiple of memory_pass lies.
    EXPECT_NEAR(attribute(*chart, "target-tick_inferno", "x1"), left + 4 * decade, 0.1);
    // log10(1.2) is about 0.079, so this limit lies a little to the right of the floor's bar end,
    // at 3.079 decades.
    EXPECT_NEAR(attribute(*chart, "target-tick_empty", "x1"), left + (3 + std::log10(1.2)) * decade, 0.1);
    // log10(0.25) is about -0.602, which puts the limit left of the floor's end, at 2.398 decades.
    // tick_empty takes as long as the floor here, so its multiple needs no conversion.
    EXPECT_NEAR(attribute(*chart, "target-stamp_r32", "x1"), left + (3 + std::log10(0.25)) * decade, 0.1);
    // Met, missed, not tracked.
    EXPECT_EQ(fillOf(*chart, "bar-tick_empty"), fillOf(*chart, "bar-tick_inferno"));
    EXPECT_NE(fillOf(*chart, "bar-tick_empty"), fillOf(*chart, "bar-memory_pass"));
    // A ratio of 20 against a limit of 10. In the first chart tick_inferno stood exactly at 10,
    // which is still met.
    const auto missed = ratioChart(run({{"tick_inferno", 2'000'000}}), "caption");
    ASSERT_TRUE(missed);
    EXPECT_NE(fillOf(*missed, "bar-tick_inferno"), fillOf(*chart, "bar-tick_inferno"));
    EXPECT_NE(fillOf(*missed, "bar-tick_inferno"), fillOf(*chart, "bar-memory_pass"));
    // Green where met and red where missed, as the legend says.
    EXPECT_EQ(fillOf(*chart, "bar-tick_empty"), legendFill(*chart, "target met"));
    EXPECT_EQ(fillOf(*missed, "bar-tick_inferno"), legendFill(*missed, "target missed"));
    EXPECT_EQ(fillOf(*chart, "bar-memory_pass"), legendFill(*chart, "no target"));
    // Checks the hue through the balance of green and red, so the exact shades can change without
    // breaking the test.
    EXPECT_GT(greenOverRed(fillOf(*chart, "bar-tick_empty")), 0);
    EXPECT_LT(greenOverRed(fillOf(*missed, "bar-tick_inferno")), 0);
}

// A filtered run may lack any benchmark but the floor, so the scale has to be found from whatever
// bars and limits are left.
TEST(BenchRatioChart, EveryBarAndLimitHasItsPlaceInFilteredRuns) {
    // Only the floor: its bar still has a length.
    const auto alone = ratioChart(run({}), "caption");
    ASSERT_TRUE(alone);
    // On a logarithmic scale that began at the bar's own ratio its length would be zero; starting
    // lower gives it one.
    EXPECT_GT(attribute(*alone, "bar-memory_pass", "width"), 100);
    // No bar below 1, but the stamp's limit at 0.25 x tick_empty = 0.75 x memory_pass: the limit lies left
    // of the floor's bar end, where the scale must reach too.
    const auto chart = ratioChart(run({{"tick_empty", 300'000}, {"stamp_r32", 150'000}}), "caption");
    ASSERT_TRUE(chart);
    const double left = attribute(*chart, "bar-memory_pass", "x");
    // The floor's bar runs from 0.1 to 1, exactly one decade, so its width serves as the unit
    // below.
    const double one = attribute(*chart, "bar-memory_pass", "width");
    const double limit = attribute(*chart, "target-stamp_r32", "x1") - left;
    EXPECT_GT(limit, 0);
    EXPECT_LT(limit, one);
    EXPECT_NEAR(limit, one * std::log10(0.75 / 0.1), 0.1); // the scale runs from 0.1, a decade below 1
    // The stamp's ratio is 150'000 / 100'000 = 1.5, which is log10(15), about 1.18 decades, from
    // the scale's start.
    EXPECT_NEAR(attribute(*chart, "bar-stamp_r32", "width"), one * std::log10(1.5 / 0.1), 0.1);
}

// Without tick_empty the stamp has a target but nothing to divide by, while the basin has no
// target at all. The two must differ in colour, or a missing measurement would pass for an
// untracked benchmark.
TEST(BenchRatioChart, TargetsNotMeasuredAreToldApartFromBenchmarksWithout) {
    const auto chart = ratioChart(run({{"stamp_r32", 1'000}, {"tick_basin_settled", 300'000}}), "caption");
    ASSERT_TRUE(chart);
    EXPECT_NE(fillOf(*chart, "bar-stamp_r32"), fillOf(*chart, "bar-tick_basin_settled"));
    EXPECT_NE(chart->find(">not measured<"), std::string::npos);
    EXPECT_EQ(fillOf(*chart, "bar-stamp_r32"), legendFill(*chart, "not measured"));
    // With tick_empty in the run the stamp can be judged, so no bar is left unmeasured.
    const auto measured = ratioChart(run({{"tick_empty", 90'000}, {"stamp_r32", 1'000}}), "caption");
    ASSERT_TRUE(measured);
    EXPECT_EQ(measured->find(">not measured<"), std::string::npos); // the legend names only what it shows
}

TEST(BenchRatioChart, NeedsTheFloorAndEscapesItsText) {
    // Bar lengths are ratios to memory_pass, so without it there is no chart and the result is
    // empty.
    EXPECT_FALSE(ratioChart({{"tick_busy", 1'000}}, "caption"));
    const auto chart = ratioChart(run({}), "CPU: R&D <test> \"x\"");
    ASSERT_TRUE(chart);
    EXPECT_NE(chart->find("CPU: R&amp;D &lt;test&gt; &quot;x&quot;"), std::string::npos);
    // Besides the escaped caption found above, no raw copy may remain elsewhere, as it would be
    // read as a tag.
    EXPECT_EQ(chart->find("<test>"), std::string::npos);
    // 7 is the length of the closing tag with its newline, so the last one found must end the
    // text, with nothing after it.
    EXPECT_EQ(chart->rfind("</svg>\n"), chart->size() - 7);
}

} // namespace
} // namespace granulix::bench
