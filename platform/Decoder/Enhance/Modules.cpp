#include "Decoder/Enhance/Modules.h"

#include "Base/StringUtil.h"
#include "Decoder/Numbers.h"

#include <array>

namespace FRAMIX
{
namespace
{

using Base::Format;
using Settings = VIE_MODULE_PARAM;

struct Field
{
    int module;
    int32_t Settings::*value;
    int least;
    int most;
    int initial;
};

constexpr auto kFields = std::to_array<Field>({
    {QV_ENHANCE_ADJUST, &Settings::brightVal, -100, 100, 10},
    {QV_ENHANCE_ADJUST, &Settings::contrastVal, -100, 100, 15},
    {QV_ENHANCE_ADJUST, &Settings::colorVal, -100, 100, 15},
    {QV_ENHANCE_TONE, &Settings::toneScale, 0, 100, 40},
    {QV_ENHANCE_TONE, &Settings::toneGain, -100, 100, 0},
    {QV_ENHANCE_TONE, &Settings::toneOffset, -100, 100, 0},
    {QV_ENHANCE_TONE, &Settings::toneColor, -100, 100, 0},
    {QV_ENHANCE_DEHAZE, &Settings::dehazeLevel, 0, 100, 70},
    {QV_ENHANCE_DEHAZE, &Settings::dehazeTrans, 10, 100, 55},
    {QV_ENHANCE_DEHAZE, &Settings::dehazeBright, 0, 255, 200},
    {QV_ENHANCE_DENOISE, &Settings::denoiseLevel, 0, 100, 50},
    {QV_ENHANCE_SHARPEN, &Settings::usmAmount, 0, 100, 80},
    {QV_ENHANCE_SHARPEN, &Settings::usmRadius, 1, 5, 2},
    {QV_ENHANCE_SHARPEN, &Settings::usmThreshold, 0, 30, 0},
    {QV_ENHANCE_DEBLOCK, &Settings::deblockLevel, 0, 100, 50},
    {QV_ENHANCE_LENS, &Settings::lensWarp, -100, 100, 30},
    {QV_ENHANCE_LENS, &Settings::lensZoom, 0, 100, 0},
});

// The filters get whole numbers and do the dividing, because a printed fraction would follow the host's locale.

std::string Adjust(const Settings& settings, Size /*size*/)
{
    return Format("eq=brightness=(%d)/200:contrast=1+(%d)/100:saturation=1+(%d)/100", settings.brightVal,
                  settings.contrastVal, settings.colorVal);
}

std::string Tone(const Settings& settings, Size /*size*/)
{
    return Format(
        "lutyuv=y='16+219*pow(max(val-16,0)/219,100/(100+%d))*(1+(%d)/100)+(%d)':u='val-(%d)/5':v='val+(%d)/5'",
        settings.toneScale, settings.toneGain, settings.toneOffset, settings.toneColor, settings.toneColor);
}

/// Haze mixes the scene with its own light. This solves that mix for the scene.
std::string Dehaze(const Settings& settings, Size /*size*/)
{
    const std::string through = Format("(1-%d*(100-%d)/10000)", settings.dehazeLevel, settings.dehazeTrans);
    return Format("lutyuv=y='(val-%d)/%s+%d':u='(val-128)/%s+128':v='(val-128)/%s+128'", settings.dehazeBright,
                  through.c_str(), settings.dehazeBright, through.c_str(), through.c_str());
}

/// Nothing is taken from earlier pictures, so a frame looks the same however it was reached. A strength of exactly 0
/// would ask for the filter's default.
std::string Denoise(const Settings& settings, Size /*size*/)
{
    return Format("hqdn3d=1/1000+%d/3:1/1000+%d/4:1/1000:1/1000", settings.denoiseLevel, settings.denoiseLevel);
}

/// A blur of negative strength is an unsharp mask, and a negative threshold spares the flat areas.
std::string Sharpen(const Settings& settings, Size /*size*/)
{
    return Format("smartblur=lr=%d:ls=-%d/100:lt=%d", settings.usmRadius, settings.usmAmount, -settings.usmThreshold);
}

std::string Deblock(const Settings& settings, Size /*size*/)
{
    const int level = settings.deblockLevel;
    return Format("deblock=filter=strong:block=8:alpha=%d/400:beta=%d/1000:gamma=%d/1000:delta=%d/1000", level, level,
                  level, level);
}

std::string Lens(const Settings& settings, Size size)
{
    return Format("lenscorrection=k1=(%d)/200:k2=0:i=bilinear,crop=iw*100/%d:ih*100/%d,scale=%d:%d:flags=bilinear",
                  -settings.lensWarp, 100 + settings.lensZoom, 100 + settings.lensZoom, size.width, size.height);
}

struct Module
{
    int bit;
    std::string (*describe)(const Settings&, Size);
};

/// In the order of work: faults of the coding go first, while they still lie on its grid, and sharpening comes last.
constexpr auto kModules = std::to_array<Module>({
    {QV_ENHANCE_DEBLOCK, Deblock},
    {QV_ENHANCE_DENOISE, Denoise},
    {QV_ENHANCE_DEHAZE, Dehaze},
    {QV_ENHANCE_TONE, Tone},
    {QV_ENHANCE_ADJUST, Adjust},
    {QV_ENHANCE_LENS, Lens},
    {QV_ENHANCE_SHARPEN, Sharpen},
});

} // namespace

VIE_MODULE_PARAM DefaultEnhancement()
{
    Settings settings{};
    for (const Field& field : kFields)
    {
        settings.*field.value = field.initial;
    }
    return settings;
}

std::optional<VIE_MODULE_PARAM> ChangeEnhancement(VIE_MODULE_PARAM settings, const VIE_MODULE_PARAM& change)
{
    bool valid = IsWithin(change.moduFlag, 1, QV_ENHANCE_ALL);
    for (const Field& field : kFields)
    {
        if ((change.moduFlag & field.module) != 0)
        {
            settings.*field.value = change.*field.value;
            valid = valid && IsWithin(change.*field.value, field.least, field.most);
        }
    }
    return valid ? std::optional(settings) : std::nullopt;
}

std::string DescribeFilters(const VIE_MODULE_PARAM& settings, int modules, Size size)
{
    std::string chain;
    for (const Module& module : kModules)
    {
        if ((modules & module.bit) != 0)
        {
            chain += module.describe(settings, size) + ",";
        }
    }
    return chain + "format=yuv420p";
}

} // namespace FRAMIX
