#pragma once

#include "editor/SurfaceRow.h"

#include <memory>
#include <vector>

namespace zixZavezuv::surfaceParts
{
// The panel of the size menu: a rounded dark card holding one row per offered size.
class Menu : public juce::Component
{
public:
    static constexpr int width = 80;
    static constexpr int rowHeight = 32;
    static constexpr int padding = 4;

    Menu() = default;
    ~Menu() override;

    void paint (juce::Graphics&) override;

    static int heightForRows (int numRows) noexcept { return rowHeight * numRows + 2 * padding; }

    std::vector<std::unique_ptr<Row>> rows;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Menu)
};
} // namespace zixZavezuv::surfaceParts
