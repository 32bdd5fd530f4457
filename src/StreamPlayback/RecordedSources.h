#pragma once

#include "Common/TakeStreamParam.h"

#include <memory>

namespace PlaybackLogical
{

class CTakeStreamBaseImpl;
class CTakeStreamFromCloudSDKImpl;
class CTakeStreamFromDahuaSDKImpl;
class CTakeStreamFromHttpImpl;
class CTakeStreamFromKLSImpl;
class CTakeStreamFromKwomoImpl;
class CTakeStreamFromMQCImpl;
class CTakeStreamFromNetSDKImpl;
class CTakeStreamFromNetSDKUrlImpl;
class CTakeStreamFromPXGImpl;
class CTakeStreamFromRivletImpl;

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

/// A family's source, and the record that it is made from.
template <typename SourceType, typename RecordType>
struct Made
{
    using Source = SourceType;
    using Record = RecordType;
};

template <SourceFamily family>
struct RecordedSource;
// clang-format off
template <> struct RecordedSource<SourceFamily::DeviceSdk> : Made<CTakeStreamFromNetSDKImpl, DeviceTakeStreamParam> {};
template <> struct RecordedSource<SourceFamily::DeviceUrl> : Made<CTakeStreamFromNetSDKUrlImpl, DeviceTakeStreamParam> {};
template <> struct RecordedSource<SourceFamily::Http> : Made<CTakeStreamFromHttpImpl, DeviceTakeStreamParam> {};
template <> struct RecordedSource<SourceFamily::Rivlet> : Made<CTakeStreamFromRivletImpl, DeviceTakeStreamParam> {};
template <> struct RecordedSource<SourceFamily::Dahua> : Made<CTakeStreamFromDahuaSDKImpl, DeviceTakeStreamParam> {};
template <> struct RecordedSource<SourceFamily::Kls> : Made<CTakeStreamFromKLSImpl, KLSTakeStreamParam> {};
template <> struct RecordedSource<SourceFamily::Gateway> : Made<CTakeStreamFromPXGImpl, PXGTakeStreamParam> {};
template <> struct RecordedSource<SourceFamily::Cloud> : Made<CTakeStreamFromCloudSDKImpl, CloudTakeStreamParam> {};
template <> struct RecordedSource<SourceFamily::Kwomo> : Made<CTakeStreamFromKwomoImpl, KwomoTakeStreamParam> {};
template <> struct RecordedSource<SourceFamily::Mqc> : Made<CTakeStreamFromMQCImpl, MQCTakeStreamParam> {};
// clang-format on

template <SourceFamily family>
using RecordOf = typename RecordedSource<family>::Record;

/// Null when the source cannot be made.
template <SourceFamily family>
std::shared_ptr<CTakeStreamBaseImpl> MakeSource(const RecordOf<family>& param);

} // namespace PlaybackLogical
