#include "StreamPlayback/RecordedSources.h"

#include "StreamPlayback/TakeStreamFromCloudSDKImpl.h"
#include "StreamPlayback/TakeStreamFromDahuaSDKImpl.h"
#include "StreamPlayback/TakeStreamFromHttpImpl.h"
#include "StreamPlayback/TakeStreamFromKLSImpl.h"
#include "StreamPlayback/TakeStreamFromKwomoImpl.h"
#include "StreamPlayback/TakeStreamFromMQCImpl.h"
#include "StreamPlayback/TakeStreamFromNetSDKImpl.h"
#include "StreamPlayback/TakeStreamFromNetSDKUrlImpl.h"
#include "StreamPlayback/TakeStreamFromPXGImpl.h"
#include "StreamPlayback/TakeStreamFromRivletImpl.h"

#include <algorithm>

namespace PlaybackLogical
{
namespace
{

template <typename Source, typename Param>
std::shared_ptr<CTakeStreamBaseImpl> Make(const TakeStreamParam& param)
{
    return std::make_shared<Source>(static_cast<const Param&>(param));
}

struct RecordedSource
{
    SourceFamily family;
    std::shared_ptr<CTakeStreamBaseImpl> (*make)(const TakeStreamParam&);
};

constexpr RecordedSource kRecordedSources[] = {
    {SourceFamily::DeviceSdk, Make<CTakeStreamFromNetSDKImpl, DeviceTakeStreamParam>},
    {SourceFamily::DeviceUrl, Make<CTakeStreamFromNetSDKUrlImpl, DeviceTakeStreamParam>},
    {SourceFamily::Http, Make<CTakeStreamFromHttpImpl, DeviceTakeStreamParam>},
    {SourceFamily::Kls, Make<CTakeStreamFromKLSImpl, KLSTakeStreamParam>},
    {SourceFamily::Rivlet, Make<CTakeStreamFromRivletImpl, DeviceTakeStreamParam>},
    {SourceFamily::Gateway, Make<CTakeStreamFromPXGImpl, PXGTakeStreamParam>},
    {SourceFamily::Dahua, Make<CTakeStreamFromDahuaSDKImpl, DeviceTakeStreamParam>},
    {SourceFamily::Cloud, Make<CTakeStreamFromCloudSDKImpl, CloudTakeStreamParam>},
    {SourceFamily::Kwomo, Make<CTakeStreamFromKwomoImpl, KwomoTakeStreamParam>},
    {SourceFamily::Mqc, Make<CTakeStreamFromMQCImpl, MQCTakeStreamParam>},
};

} // namespace

std::shared_ptr<CTakeStreamBaseImpl> MakeSource(SourceFamily family, const TakeStreamParam& param)
{
    const auto* const source = std::ranges::find(kRecordedSources, family, &RecordedSource::family);
    try
    {
        return source != std::end(kRecordedSources) ? source->make(param) : nullptr;
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

} // namespace PlaybackLogical
