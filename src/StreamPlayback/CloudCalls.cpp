#include "StreamPlayback/CloudCalls.h"

#include "Base/Error.h"
#include "Base/Log.h"
#include "Base/TimeUtil.h"
#include "Common/ErrorCodes.h"
#include "StreamPlayback/TimeText.h"

namespace PlaybackLogical
{

CloudSdkTime ReadCloudTime(std::string_view text, CloudPrecision precision)
{
    const bool dashed = ReadTimeText(text).extended;
    const TimeFields fields = dashed ? ReadTimeText(Base::TimeUtil::String2UTC(text)) : ReadTimeText(text);

    CloudSdkTime time{};
    time.year = fields.year;
    time.month = fields.month;
    time.day = fields.day;
    time.hour = fields.hour;
    time.minute = fields.minute;
    time.second = fields.second;
    time.millisecond = dashed && precision == CloudPrecision::Milliseconds ? fields.millisecond : 0;
    time.reserved[0] = dashed;
    return time;
}

CloudRecording MakeCloudRecording(std::string_view key, std::string_view begin, std::string_view end)
{
    CloudRecording recording{.begin_time = ReadCloudTime(begin), .end_time = ReadCloudTime(end)};
    key.copy(recording.key, sizeof recording.key);
    return recording;
}

int JudgeCloudCall(const LogContext& context, const char* function, int result)
{
    if (result == KCV_OK)
    {
        return QV_OK;
    }
    const int code = ConvertKCVError(result);
    LOG_WARN(context, code, "[iHandle=%d,iRealError=%d] %s is failed!", context.Handle(), result, function);
    Base::Error::SetLastError(code);
    return code;
}

int LogCloudEntryMissing(const LogContext& context, int result)
{
    LOG_WARN(context, QV_ERR_SDK_ENTRY_MISSING, "[iHandle=%d] ERR_TAKESTREAM_EXPORTFUN_NULL", context.Handle());
    return result;
}

} // namespace PlaybackLogical
