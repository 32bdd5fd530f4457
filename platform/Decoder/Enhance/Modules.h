#pragma once

#include "Decoder/Render/Geometry.h"
#include "quorvid/effect_types.h"

#include <optional>
#include <string>

// The seven enhancement modules: their fields, and the filters that they stand for.

namespace FRAMIX
{

VIE_MODULE_PARAM DefaultEnhancement();

/// `settings` with the fields of the modules that `change` names. Nothing if one of those is out of range.
std::optional<VIE_MODULE_PARAM> ChangeEnhancement(VIE_MODULE_PARAM settings, const VIE_MODULE_PARAM& change);

/// The libavfilter chain for the modules whose bits are given. It keeps the size, and answers each picture at once.
std::string DescribeFilters(const VIE_MODULE_PARAM& settings, int modules, Size size);

} // namespace FRAMIX
