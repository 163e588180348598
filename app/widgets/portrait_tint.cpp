/*
 * Turns the optional colour factors computed by BackgroundManager into vectors, for a time filter
 * or for a scene's colour.
 */
#include "portrait_tint.h"

#include "core/background_manager.h"

namespace velmoria {

namespace {

// No factors means no tint, so the result is the neutral (1, 1, 1) rather than zeros, which would
// blacken the portrait.
QVector3D shaderFactors(const std::optional<ColorFactors>& factors)
{
    if (!factors)
        return {1.0f, 1.0f, 1.0f};
    return {float(factors->red), float(factors->green), float(factors->blue)};
}

} // namespace

QVector3D applyTimeFilterForPortrait(const TimeFilterConfig& filter)
{
    return shaderFactors(BackgroundManager::portraitTimeFilterFactors(filter));
}

QVector3D applyColorFilterForPortrait(std::optional<double> colorBrightness,
                                      const QString& colorText, double colorIntensity)
{
    return shaderFactors(
        BackgroundManager::portraitColorFilterFactors(colorBrightness, colorText, colorIntensity));
}

} // namespace velmoria
