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

} // namespace QuorvidPluginManager
