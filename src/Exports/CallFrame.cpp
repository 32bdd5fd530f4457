#include "Exports/CallFrame.h"

#include "Base/StringUtil.h"
#include "Base/TimeUtil.h"
#include "StreamPath/RecordedStart.h"

#include <algorithm>
#include <cstring>

namespace QuorvidPluginManager
{
namespace
{

bool IsNoTime(const QVTime& time)
{
    constexpr QVTime kNoTime{};
    return std::memcmp(&time, &kNoTime, sizeof time) == 0;
}

} // namespace

void LogEscapedException()
{
    try
    {
        throw;
    }
    catch (const std::exception& exception)
    {
        LOG_ERROR("A call ended with an exception: %s", exception.what());
    }
    catch (...)
    {
        LOG_ERROR("A call ended with an unknown exception.");
    }
}

int RefuseNullRecord(const char* call, int handle)
{
    LOG_INFO("[iHandle=%d] %s Called!", handle, call);
    LOG_WARN(QV_ERR_PARAMS, "[ihandle=%d] %s %s pParam is NULL.", handle, call, kParamsError);
    return QV_ERR_PARAMS;
}

int HandBackPath(const std::string& path, char* buffer, int size)
{
    if (std::cmp_greater(path.size(), size))
    {
        return QV_ERR_BUFFER_TOO_SMALL;
    }
    path.copy(buffer, path.size());
    return QV_OK;
}

bool IsTimeText(const char (&text)[QV_TIME_SIZE])
{
    constexpr size_t kBasicT = 8;
    constexpr size_t kBasicMaxSize = 16;
    constexpr size_t kExtendedT = 10;
    constexpr size_t kExtendedZoneColon = 26;

    const std::string time = Base::BoundedText(text);
    const auto has = [&time](size_t at, char separator) { return at < time.size() && time[at] == separator; };
    const bool shaped =
        (has(kBasicT, 'T') && time.size() <= kBasicMaxSize) || (has(kExtendedT, 'T') && has(kExtendedZoneColon, ':'));
    return shaped && Base::TimeUtil::NamesInstant(time);
}

bool IsTimeRecord(const QVTime& time)
{
    return IsNoTime(time) || Base::TimeUtil::DVRTime2TimeT(time) >= 0;
}

bool IsDayRecord(const QVTime& time)
{
    return IsNoTime(time) || Base::TimeUtil::Exists(Base::TimeUtil::ToDateTime(time));
}

int RefuseTimeText(const char* call, int handle, const std::string& text, const char* words)
{
    LOG_WARN(QV_ERR_PARAMS, "[ihandle=%d, pBeginTime:%s] %s %s", handle, text.c_str(), call, words);
    return QV_ERR_PARAMS;
}

bool AcceptTimeText(const char* call, int handle, const char (&text)[QV_TIME_SIZE], const char* words)
{
    const bool accepted = IsTimeText(text);
    if (!accepted)
    {
        // The caller answers false.
        static_cast<void>(RefuseTimeText(call, handle, Base::BoundedText(text), words));
    }
    return accepted;
}

std::string TimeForLog(const QVTime& time)
{
    return Base::Format("%u-%u-%u %u:%u:%u", time.dwYear, time.dwMonth, time.dwDay, time.dwHour, time.dwMinutes,
                        time.dwSeconds);
}

std::string TextWithin(const char* text, int length)
{
    return Base::BoundedText(text, static_cast<size_t>(std::max(length, 0)));
}

std::string SeekUrlOf(const SeekTimeParam& seek)
{
    return TextWithin(seek.pUrl, std::min(seek.iUrlLen, kUrlCapacity));
}

std::string ChangeForLog(const ChangeParamV20& change)
{
    return Base::Format("iMode:%d, iDropI:%d, iSpeed:%d, pSeekTime:%s, pUrl:%s, iUrlLen:%d, szReserve:%s, iReserLen:%d",
                        change.iMode, change.iDropI, change.iSpeed, Base::BoundedText(change.pSeekTime).c_str(),
                        TextWithin(change.pUrl, change.iUrlLen).c_str(), change.iUrlLen,
                        TextWithin(change.szReserve, change.iReserLen).c_str(), change.iReserLen);
}

std::string FetchForLog(const GetPictureParamV20& fetch)
{
    const size_t userNameLength = Base::BoundedText(fetch.szDeviceUserName).size();
    return Base::Format("iDatatype=%d,pSeekTime=%s,begin_time=%s,end_time=%s,iDrag=%d,iLoginID=%d,dwSize=%u,byID=%s,"
                        "dwChannel=%u,dwIntervalTime=%u,pUrl=%s,iUrlLen=%d,hasUserName=%d,userNameLength=%zu",
                        fetch.iDatatype, Base::BoundedText(fetch.pSeekTime).c_str(),
                        Base::BoundedText(fetch.begin_time).c_str(), Base::BoundedText(fetch.end_time).c_str(),
                        fetch.iDrag, fetch.iLoginID, fetch.dwSize,
                        Base::BoundedText(reinterpret_cast<const char*>(fetch.byID), sizeof fetch.byID).c_str(),
                        fetch.dwChannel, fetch.dwIntervalTime, TextWithin(fetch.pUrl, fetch.iUrlLen).c_str(),
                        fetch.iUrlLen, userNameLength != 0, userNameLength);
}

} // namespace QuorvidPluginManager
