#pragma once

#include "StreamLive/TackStreamBehavior.h"

#include <memory>

namespace PreviewLogical
{

/// The behaviour for the record's kind of source. For an unknown kind it is one whose connect fails.
std::unique_ptr<CTackStreamBehavior> MakeBehavior(const RealStreamParam& param, CRealStreamObserver& stream);

} // namespace PreviewLogical
