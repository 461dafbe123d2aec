/*
 * Checks the four embedded typefaces and the ways fonts reach them. Each getter returns one shared
 * typeface, and each font maker draws pixel for pixel like its own face and visibly unlike the
 * others. The chooser maps requested names and styles to a face, getTextWidth ignores outer
 * spaces, and the global look-and-feel serves fonts made by name. Pixel comparisons render a word
 * with renderWord and count differing pixels, so shared typeface pointers and identical drawings
 * back each other up. The last test checks the palette colours and the automation identifier.
 */
#include "ui/toolkit/EmbeddedTypefaces.h"
#include "ToolkitTestSupport.h"
#include "ui/toolkit/EmbeddedTypefacesDetail.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/ZixGlobalLNF.h"

#include <gtest/gtest.h>

using namespace ToolkitTestSupport;

namespace
{
struct NamedFace
{
    const char* name;
    juce::Typeface::Ptr (*get)();
};

// Lists every embedded face with its getter. The makers test compares each maker against every
// entry except its own.
const NamedFace allFaces[] = {
    {"Montserrat Medium", getMontserratMediumTypeface},
    {"Montserrat Bold", getMontserratBoldTypeface},
    {"Montserrat Light", getMontserratLightTypeface},
    {"Jost Black", getJostBlackTypeface},
};

juce::Image renderWithFace (const juce::String& word, juce::Typeface::Ptr face, float height)
{
    return renderWord (word, juce::Font (face).withHeight (height));
}
} // namespace

TEST (EmbeddedTypefaces, EveryFaceIsMadeOnceFromTheEmbeddedData)
{
    for (const auto& face : allFaces)
    {
        SCOPED_TRACE (face.name);
        const auto first = face.get();
        ASSERT_NE (first, nullptr);
        // Pointer equality across two calls shows the face is made once and then shared.
        EXPECT_EQ (first.get(), face.get().get()) << "a second request made a new typeface";
        // The face's own name must be a prefix of the label, which checks the family. Bold and
        // Light are told apart by their style below.
        EXPECT_TRUE (juce::String (face.name).startsWith (first->getName())) << first->getName();
    }
    EXPECT_EQ (getMontserratBoldTypeface()->getStyle(), "Bold");
    EXPECT_EQ (getMontserratLightTypeface()->getStyle(), "Light");
}

// A maker's font must draw exactly like its embedded face, and visibly unlike the other three
// and unlike the system's default sans, which is what a dropped typeface falls back to.
TEST (EmbeddedTypefaces, MakersDrawTheirEmbeddedFace)
{
    struct Maker
    {
        const char* name;
        juce::Font (*make) (float);
        juce::Typeface::Ptr (*expected)();
    };
    const Maker makers[] = {
        {"makeMontserratMediumFont", makeMontserratMediumFont, getMontserratMediumTypeface},
        {"makeMontserratBoldFont", makeMontserratBoldFont, getMontserratBoldTypeface},
        {"makeJostBlackFont", makeJostBlackFont, getJostBlackTypeface},
    };

    const juce::String word ("Zorvath 1.15 dB");
    for (const auto& maker : makers)
    {
        SCOPED_TRACE (maker.name);
        const auto font = maker.make (24.0f);
        EXPECT_EQ (font.getHeight(), 24.0f);
        // Comparing raw pointers relies on each getter sharing one typeface, as checked in the
        // first test.
        EXPECT_EQ (font.getTypefacePtr().get(), maker.expected().get());

        const auto drawn = renderWord (word, font);
        EXPECT_EQ (countDifferentPixels (drawn, renderWithFace (word, maker.expected(), 24.0f)), 0);

        for (const auto& other : allFaces)
            if (other.get().get() != maker.expected().get())
                EXPECT_GT (countDifferentPixels (drawn, renderWithFace (word, other.get(), 24.0f), 40), 50)
                    << "indistinguishable from " << other.name;

        EXPECT_GT (countDifferentPixels (drawn, renderWord (word, juce::Font (24.0f)), 40), 50)
            << "indistinguishable from the system sans";
    }
}

TEST (EmbeddedTypefaces, ChooserMapsRequestedFontsToEmbeddedFaces)
{
    using EmbeddedTypefacesDetail::EmbeddedFace;
    struct Case
    {
        const char* name;
        const char* style;
        EmbeddedFace expected;
    };
    // A Light family picks Light whatever the style, in any letter case. Bold, bold and Bold
    // Italic pick Bold, while SemiBold and ExtraBold stay Medium. Jost in any case maps to Jost
    // Black. Unknown, empty and JUCE's sans placeholder names fall back to Medium.
    const Case cases[] = {
        {"Montserrat Light", "Bold", EmbeddedFace::montserratLight},
        {"montserrat light", "Regular", EmbeddedFace::montserratLight},
        {"Montserrat", "SemiBold", EmbeddedFace::montserratMedium},
        {"Montserrat", "ExtraBold", EmbeddedFace::montserratMedium},
        {"Montserrat", "bold", EmbeddedFace::montserratBold},
        {"Montserrat", "Bold Italic", EmbeddedFace::montserratBold},
        {"Montserrat", "Regular", EmbeddedFace::montserratMedium},
        {"Jost", "Regular", EmbeddedFace::jostBlack},
        {"JOST", "Bold", EmbeddedFace::jostBlack},
        {"Arial", "Bold", EmbeddedFace::montserratMedium},
        {"", "", EmbeddedFace::montserratMedium},
        {"<Sans-Serif>", "Regular", EmbeddedFace::montserratMedium},
    };
    for (const auto& c : cases)
        EXPECT_EQ (EmbeddedTypefacesDetail::chooseFace (c.name, c.style), c.expected)
            << c.name << " / " << c.style;

    // The juce::Font overload takes the bold flag as the bold style.
    EXPECT_EQ (chooseEmbeddedTypeface (juce::Font ("Montserrat", 12.0f, juce::Font::bold)).get(),
               getMontserratBoldTypeface().get());
    EXPECT_EQ (chooseEmbeddedTypeface (juce::Font ("Jost", 12.0f, juce::Font::plain)).get(),
               getJostBlackTypeface().get());
}

TEST (EmbeddedTypefaces, TextWidthIgnoresSurroundingSpaces)
{
    const auto font = makeMontserratMediumFont (16.0f);
    // Empty and all-space text both measure 0.
    EXPECT_EQ (getTextWidth ({}, font), 0);
    EXPECT_EQ (getTextWidth ("    ", font), 0);
    const auto width = getTextWidth ("SAVE", font);
    EXPECT_GT (width, 20);
    // Spaces around the word add nothing, while a longer phrase measures wider.
    EXPECT_EQ (getTextWidth ("  SAVE  ", font), width);
    EXPECT_GT (getTextWidth ("SAVE PRESET", font), width);
}

// Text JUCE builds with a font of its own (a plain juce::Font) is drawn in Montserrat Medium
// once the global look-and-feel is the default.
TEST (EmbeddedTypefaces, GlobalLookAndFeelServesFontsMadeByName)
{
    ZixGlobalLNF lnf;
    // The look-and-feel maps an unnamed font to Medium and a Light family to Light.
    EXPECT_EQ (lnf.getTypefaceForFont (juce::Font (14.0f)).get(), getMontserratMediumTypeface().get());
    EXPECT_EQ (lnf.getTypefaceForFont (juce::Font ("Montserrat Light", 14.0f, 0)).get(),
               getMontserratLightTypeface().get());

    // Clearing the typeface cache after switching the default look makes JUCE ask the look for the
    // face instead of reusing a cached one. Restoring nullptr and clearing again afterwards keeps
    // this face out of later tests.
    juce::LookAndFeel::setDefaultLookAndFeel (&lnf);
    juce::Typeface::clearTypefaceCache();
    const juce::String word ("Preset 42");
    const auto byName = renderWord (word, juce::Font (24.0f));
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();

    EXPECT_EQ (countDifferentPixels (byName, renderWithFace (word, getMontserratMediumTypeface(), 24.0f)), 0);
}

TEST (Palette, ColoursAndAutomationIdentifier)
{
    // Each colour is compared as a full opaque ARGB word, and the identifier as an exact string.
    EXPECT_EQ (Palette::accentPurple.getARGB(), 0xFF821782u);
    EXPECT_EQ (Palette::accentPink.getARGB(), 0xFFD366ACu);
    EXPECT_EQ (Palette::teal.getARGB(), 0xFF187F7Fu);
    EXPECT_EQ (Palette::darkGrey.getARGB(), 0xFF2D2D2Du);
    EXPECT_EQ (Palette::textGrey.getARGB(), 0xFFE6E7E8u);
    EXPECT_EQ (automationParameterId.toString(), "zixAaxAutomationParameter");
}
