#include "Exports/CallFrame.h"

#include "Base/StringUtil.h"

namespace QuorvidPluginManager
{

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
    LOG_INFO(QV_ERR_PARAMS, "[iHandle=%d] %s Called!", handle, call);
    return QV_ERR_PARAMS;
}

bool HasTimeShape(const char (&text)[QV_TIME_SIZE])
{
    constexpr size_t kBasicT = 8;
    constexpr size_t kBasicMaxSize = 16;
    constexpr size_t kExtendedT = 10;
    constexpr size_t kExtendedZoneColon = 26;

    const std::string time = Base::BoundedText(text);
    const auto has = [&time](size_t at, char separator) { return at < time.size() && time[at] == separator; };
    return (has(kBasicT, 'T') && time.size() <= kBasicMaxSize) ||
           (has(kExtendedT, 'T') && has(kExtendedZoneColon, ':'));
}

bool AcceptTimeText(const char* call, int handle, const char (&text)[QV_TIME_SIZE])
{
    const bool accepted = HasTimeShape(text);
    if (!accepted)
    {
        LOG_WARN(QV_ERR_PARAMS, "[ihandle=%d, pBeginTime:%s] %s params error.", handle, Base::BoundedText(text).c_str(),
                 call);
    }
    return accepted;
}

std::string TimeForLog(const QVTime& time)
{
    return Base::Format("%u-%u-%u %u:%u:%u", time.dwYear, time.dwMonth, time.dwDay, time.dwHour, time.dwMinutes,
                        time.dwSeconds);
}

} // namespace QuorvidPluginManager
