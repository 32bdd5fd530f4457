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

#include <new>

namespace PlaybackLogical
{

template <SourceFamily family>
std::shared_ptr<CTakeStreamBaseImpl> MakeSource(const RecordOf<family>& param)
{
    try
    {
        return std::make_shared<typename RecordedSource<family>::Source>(param);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

template std::shared_ptr<CTakeStreamBaseImpl>
MakeSource<SourceFamily::DeviceSdk>(const RecordOf<SourceFamily::DeviceSdk>&);
template std::shared_ptr<CTakeStreamBaseImpl>
MakeSource<SourceFamily::DeviceUrl>(const RecordOf<SourceFamily::DeviceUrl>&);
template std::shared_ptr<CTakeStreamBaseImpl> MakeSource<SourceFamily::Http>(const RecordOf<SourceFamily::Http>&);
template std::shared_ptr<CTakeStreamBaseImpl> MakeSource<SourceFamily::Rivlet>(const RecordOf<SourceFamily::Rivlet>&);
template std::shared_ptr<CTakeStreamBaseImpl> MakeSource<SourceFamily::Dahua>(const RecordOf<SourceFamily::Dahua>&);
template std::shared_ptr<CTakeStreamBaseImpl> MakeSource<SourceFamily::Kls>(const RecordOf<SourceFamily::Kls>&);
template std::shared_ptr<CTakeStreamBaseImpl> MakeSource<SourceFamily::Gateway>(const RecordOf<SourceFamily::Gateway>&);
template std::shared_ptr<CTakeStreamBaseImpl> MakeSource<SourceFamily::Cloud>(const RecordOf<SourceFamily::Cloud>&);
template std::shared_ptr<CTakeStreamBaseImpl> MakeSource<SourceFamily::Kwomo>(const RecordOf<SourceFamily::Kwomo>&);
template std::shared_ptr<CTakeStreamBaseImpl> MakeSource<SourceFamily::Mqc>(const RecordOf<SourceFamily::Mqc>&);

} // namespace PlaybackLogical
