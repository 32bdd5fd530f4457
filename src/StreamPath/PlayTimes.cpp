// The host's time texts, and the range that a recording was opened with.
//
// Inside the player a time is milliseconds since 1970. Texts are read in the zone of the host's start, and written in
// its zone and its form, which is what the source expects back.

#include "Base/TimeUtil.h"
#include "DecodeAdapter/PlayCtrl.h"
#include "PlayerCore/PlayerManager.h"
#include "StreamPath/RecordedStart.h"

#include <algorithm>
#include <cinttypes>

namespace QuorvidPluginManager
{

using namespace Base::TimeUtil;

int64_t CPlayerManager::GetUtcTimeT(std::string_view text) const
{
    if (text.empty())
    {
        return -1;
    }
    std::optional<TimeFields> fields = StringToTime(text);
    if (!fields)
    {
        LOG_WARN(m_stLogInfo, "[ihandle=%d, pStringTime:%.*s] ConvertTimeZone failed. ", Handle(),
                 static_cast<int>(text.size()), text.data());
        return 0;
    }
    fields->zone = m_strTimeZone.Load();
    return std::max<int64_t>(ISOTimeToTimeT(FieldsToString(*fields, kExtendedMsZone)), 0);
}

int64_t CPlayerManager::GetUtcTimeT(const QVTime& time) const
{
    const int64_t seconds = DVRTime2TimeT(time);
    return seconds < 0 ? -1 : GetUtcTimeT(TimeTtoDeviceISOTime("", seconds * kMsPerSecond));
}

std::string CPlayerManager::TimeText(int64_t timeMs) const
{
    return Time2String(timeMs, m_iTimeType, m_strTimeZone.Load());
}

std::string CPlayerManager::EdgeTimeText(int64_t timeMs, bool reverse) const
{
    const bool roundsUp = reverse && m_iTimeType != kExtendedMsZone;
    return TimeText(roundsUp ? timeMs + kMsPerSecond - 1 : timeMs);
}

bool CPlayerManager::TimeAlignment(std::string& text) const
{
    const int64_t timeMs = GetUtcTimeT(text);
    if (timeMs <= 0)
    {
        LOG_WARN(m_stLogInfo, "[ihandle=%d]TimeAlignment failed. no time fomrat", Handle());
        return false;
    }
    text = TimeText(timeMs + m_timeErr * kMsPerSecond);
    LOG_INFO(m_stLogInfo, "[ihandle=%d, outTime=%s, cor=%d] KeyNode_TimeAlignment called.", Handle(), text.c_str(),
             m_timeErr.load());
    return true;
}

int64_t CPlayerManager::TimeCorrection(int64_t timeMs) const
{
    const int64_t aligned = timeMs + m_timeErr * kMsPerSecond;
    return IsInOpenStreamTime(aligned) ? aligned : timeMs;
}

int64_t CPlayerManager::PlayTime() const
{
    return DecoderTimeOrSwitchTime(&PlayModule::CPlayCtrl::GetCurPlaySysTime);
}

int64_t CPlayerManager::GoOnTime() const
{
    return DecoderTimeOrSwitchTime(&PlayModule::CPlayCtrl::GetGoOnTime);
}

int64_t CPlayerManager::DecoderTimeOrSwitchTime(int64_t (PlayModule::CPlayCtrl::*query)() const) const
{
    const int64_t time = SeekNow().isRendered ? (GetPlayCtrl().*query)() : -1;
    return time != -1 ? time : m_tSwitchTime.load();
}

TimeRange CPlayerManager::SavedRange() const
{
    const int64_t begin = m_tmStartTimeSave;
    const int64_t end = m_tmEndTimeSave;
    return {std::min(begin, end), std::max(begin, end)};
}

bool CPlayerManager::HasSavedRange() const
{
    return SavedRange().begin > 0;
}

bool CPlayerManager::IsInOpenStreamTime(int64_t timeMs) const
{
    const TimeRange range = SavedRange();
    return range.begin > 0 && range.begin <= timeMs && timeMs <= range.end;
}

bool CPlayerManager::IsReturnFinish(bool reverse, int64_t timeMs) const
{
    const TimeRange range = SavedRange();
    return range.begin > 0 && (reverse ? timeMs < range.begin : timeMs > range.end);
}

TimeRange CPlayerManager::WholeRange(bool reverse) const
{
    const TimeRange range = SavedRange();
    return reverse && IsKlsMode(m_StreamMode) ? TimeRange{range.end, range.begin} : range;
}

TimeRange CPlayerManager::AssemblyTime(bool reverse, int64_t timeMs) const
{
    if (!IsInOpenStreamTime(timeMs))
    {
        LOG_INFO(m_stLogInfo, "[iHandle=%d] tSeekTime is not in change of tBeginTime and tEndTime.", Handle());
        return WholeRange(reverse);
    }

    const TimeRange saved = SavedRange();
    TimeRange range = reverse ? TimeRange{saved.begin, timeMs} : TimeRange{timeMs, saved.end};
    if (range.end - range.begin < kMsPerSecond)
    {
        (reverse ? range.end : range.begin) += reverse ? kMsPerSecond : -kMsPerSecond;
    }
    LOG_INFO(m_stLogInfo, "[iHandle=%d,tOutBeginTime=%" PRId64 ",tOutEndTime=%" PRId64 "] AssemblyTime end.", Handle(),
             range.begin, range.end);
    return reverse && IsKlsMode(m_StreamMode) ? TimeRange{range.end, range.begin} : range;
}

int64_t CPlayerManager::GetMinOrMaxTime(bool greatest, const std::string& begin, const std::string& end) const
{
    const int64_t beginMs = ISOTimeToTimeT(begin);
    const int64_t endMs = ISOTimeToTimeT(end);
    if (beginMs <= 0 || endMs <= 0)
    {
        LOG_WARN(m_stLogInfo, "[ihandle=%d] Time conversion failed: beginTime=%s, endTime=%s", Handle(), begin.c_str(),
                 end.c_str());
        return 0;
    }
    return greatest ? std::max(beginMs, endMs) : std::min(beginMs, endMs);
}

} // namespace QuorvidPluginManager
