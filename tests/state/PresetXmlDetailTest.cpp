/*
 * Checks PresetXml::parseBaselineNumber against a table of texts. Plain decimals with an optional
 * sign, fraction, exponent and surrounding spaces are accepted. Empty, lone-sign, hexadecimal,
 * comma, non-finite, overflowing and space-split texts are refused.
 */
#include "state/PresetXmlDetail.h"

#include <gtest/gtest.h>

namespace
{
TEST (PresetXmlDetailTest, NumberParserAcceptsOnlyFiniteDecimals)
{
    struct Case
    {
        const char* text;
        bool accepted;
        double value;
    };
    const Case cases[] = {
        { "0.5", true, 0.5 },      { "-3", true, -3.0 },
        { ".5", true, 0.5 },       { "5.", true, 5.0 },
        { "1e-3", true, 0.001 },   { " 7 ", true, 7.0 },
        { "+2E2", true, 200.0 },   { "-5.364418029785156e-7", true, -5.364418029785156e-7 },
        { "", false, 0 },          { "-", false, 0 },
        { ".", false, 0 },         { "1e", false, 0 },
        { "0x10", false, 0 },      { "1,5", false, 0 },
        { "nan", false, 0 },       { "inf", false, 0 },
        { "-infinity", false, 0 }, { "1e999", false, 0 },
        { "-1e999", false, 0 },    { "1 2", false, 0 },
    };

    for (const auto& c : cases)
    {
        // A sentinel that no case expects. A refused text must leave it at -99, which the second
        // check confirms.
        double out = -99.0;
        EXPECT_EQ (PresetXml::parseBaselineNumber (c.text, out), c.accepted) << "'" << c.text << "'";
        EXPECT_DOUBLE_EQ (out, c.accepted ? c.value : -99.0) << "'" << c.text << "'";
    }
}
} // namespace
