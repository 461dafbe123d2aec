/*
 * Checks the two stored drift-noise tables against pinned facts. These are a few exact entries,
 * the position and value of the peak and the trough, the cyclic zero-crossing count, a zero mean,
 * a smooth wrap from the last entry to the first, and at least 99% of the energy in the lowest
 * harmonics. Each TableFacts entry names a table by index and carries the expected numbers, and
 * every test loops over the same facts array.
 */
#include "engine/DriftNoiseTables.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using DriftNoiseTables::size;
using DriftNoiseTables::tables;

// The expected values for one table. energyHarmonics is the harmonic count whose share of the
// energy must reach 0.99.
struct TableFacts
{
    int table;
    std::vector<std::pair<int, float>> rows;
    int maximumRow;
    int minimumRow;
    float minimum;
    int zeroCrossings;
    int energyHarmonics;
};

// Only the tables listed here are checked.
const TableFacts facts[]{
    {0,
     {{0, -0.7378284f},
      {1, -0.7430604f},
      {512, 0.0738655f},
      {1024, 0.3485934f},
      {1536, 0.7407235f},
      {2047, -0.7313257f}},
     1425,
     2027,
     -0.8783007f,
     14,
     41},
    {1,
     {{0, -0.6405957f},
      {1, -0.6437433f},
      {512, -0.4268076f},
      {1024, -0.3782479f},
      {1536, 0.6064113f},
      {2047, -0.6340944f}},
     1438,
     1874,
     -0.7937722f,
     28,
     57},
};

// Share of the table's energy held by harmonics 1..count of its period.
double lowHarmonicShare (const std::array<float, size>& table, int count)
{
    double low = 0.0, total = 0.0;
    // A direct DFT, taking size operations per bin. Bins start at 1, so the mean (bin 0) is left
    // out of both sums. They stop at size / 2, because the bins above mirror these for real input.
    for (int k = 1; k <= size / 2; ++k)
    {
        double re = 0.0, im = 0.0;
        for (int n = 0; n < size; ++n)
        {
            const double phase = 2.0 * juce::MathConstants<double>::pi * k * n / size;
            re += table[(size_t)n] * std::cos (phase);
            im -= table[(size_t)n] * std::sin (phase);
        }
        const double energy = re * re + im * im;
        total += energy;
        if (k <= count)
            low += energy;
    }
    return low / total;
}

TEST (DriftNoiseTablesTest, StatedRowsAndExtremes)
{
    for (const auto& f : facts)
    {
        const auto& table = tables[(size_t)f.table];
        for (const auto& [row, value] : f.rows)
            EXPECT_NEAR (table[(size_t)row], value, 1.0e-7f) << "table " << f.table << " row " << row;

        const auto maximum = std::max_element (table.begin(), table.end());
        // The peak must be exactly 1.0. max_element returns the first of equal maxima, so
        // maximumRow is the first position that holds 1.0.
        EXPECT_EQ (*maximum, 1.0f) << f.table;
        EXPECT_EQ (maximum - table.begin(), f.maximumRow) << f.table;

        const auto minimum = std::min_element (table.begin(), table.end());
        EXPECT_NEAR (*minimum, f.minimum, 1.0e-7f) << f.table;
        EXPECT_EQ (minimum - table.begin(), f.minimumRow) << f.table;
    }
}

TEST (DriftNoiseTablesTest, ZeroCrossingsMeanAndWrapAround)
{
    for (const auto& f : facts)
    {
        const auto& table = tables[(size_t)f.table];
        int crossings = 0;
        double sum = 0.0;
        float largestStep = 0.0f;
        // The loop covers the pairs (n, n+1) up to the second-to-last entry. The last entry and
        // the wrap-around pair are handled after it.
        for (int n = 0; n + 1 < size; ++n)
        {
            // A crossing counts when exactly one of the pair is negative; an exact 0.0f counts as
            // non-negative.
            crossings += (table[(size_t)n] < 0.0f) != (table[(size_t)n + 1] < 0.0f) ? 1 : 0;
            largestStep = std::max (largestStep, std::abs (table[(size_t)n + 1] - table[(size_t)n]));
            sum += table[(size_t)n];
        }
        sum += table[size - 1];
        // With the wrap pair included, the count is over a closed cycle and so is always even, as
        // 14 and 28 are.
        crossings += (table[size - 1] < 0.0f) != (table[0] < 0.0f) ? 1 : 0;

        EXPECT_EQ (crossings, f.zeroCrossings) << f.table;
        EXPECT_NEAR (sum / size, 0.0, 1.0e-6) << f.table;
        // One period: the step from the last entry back to the first is no jump.
        EXPECT_LE (std::abs (table[0] - table[size - 1]), largestStep) << f.table;
    }
}

TEST (DriftNoiseTablesTest, EnergySitsInTheLowHarmonics)
{
    for (const auto& f : facts)
        EXPECT_GE (lowHarmonicShare (tables[(size_t)f.table], f.energyHarmonics), 0.99) << f.table;
}
} // namespace
