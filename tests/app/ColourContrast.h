// Contrast of two colours as the accessibility guidelines define it, for the
// tests that check a text stays readable on its background.
#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>

namespace testcolour {

// The relative luminance of a colour (sRGB).
inline double Luminance(const QColor& colour)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The contrast ratio of two colours, from 1 (equal) to 21 (black and white).
inline double ContrastRatio(const QColor& first, const QColor& second)
{
    const double a = Luminance(first);
    const double b = Luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace testcolour
