#pragma once

#include "Common/TakeStreamParam.h"

#include <memory>

namespace PlaybackLogical
{

class CTakeStreamBaseImpl;

enum class SourceFamily
{
    DeviceSdk,
    DeviceUrl,
    Http,
    Rivlet,
    Dahua,
    Kls,
    Gateway,
    Cloud,
    Kwomo,
    Mqc,
};

/// `param` is the record of that family. Null when the source cannot be made.
std::shared_ptr<CTakeStreamBaseImpl> MakeSource(SourceFamily family, const TakeStreamParam& param);

} // namespace PlaybackLogical
