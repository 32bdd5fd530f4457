/*
 * Notes moments and faults as blocks, frames and pictures come in, and writes them out as compact
 * JSON. The first-screen marks are set once and no method resets them, while the quality figures
 * sit in an interval that is swapped for a new one when its report is taken. No timer runs here:
 * an interval ends at the first TakeQualityText call after its time is up.
 */
#include "Decoder/Engine/Reports.h"

#include "Base/Json.h"
#include "Base/VpConfig.h"
#include "Runtime/Clock.h"

#include <utility>

namespace FRAMIX
{
namespace
{

constexpr std::chrono::seconds kDefaultInterval(10);

std::chrono::seconds QualityInterval()
{
    const int configured = CVpConfig::m_qualityAnalys_cycleTime;
    return configured > 0 ? std::chrono::seconds(configured) : kDefaultInterval;
}

Json::Int64 ToMs(Clock::duration duration)
{
    // Rounds up, so a wait of 0.2 ms is reported as 1 and not as none.
    return std::chrono::ceil<std::chrono::milliseconds>(duration).count();
}

} // namespace

CReports::CReports() : m_interval(NewInterval()) {}

CReports::Interval CReports::NewInterval()
{
    return {.begin = Clock::now(), .beginMs = XRT_TimeNow()};
}

void CReports::NoteInput(bool awaited)
{
    const Clock::time_point now = Clock::now();
    if (awaited && m_lastInput)
    {
        // The gap counts whole in the interval in which it ends, since m_lastInput outlives the
        // intervals.
        m_interval.longestInputGap = std::max(m_interval.longestInputGap, now - *m_lastInput);
    }
    m_lastInput = now;
}

void CReports::NoteVideoFrame(bool isKey)
{
    m_beganWithKey = m_beganWithKey.value_or(isKey);
    if (isKey && !m_firstKeyFrame)
    {
        m_firstKeyFrame = Clock::now();
    }
}

void CReports::NoteDecodedPicture()
{
    if (!m_firstPicture)
    {
        m_firstPicture = Clock::now();
    }
}

std::string CReports::FirstScreenText() const
{
    const Clock::time_point now = Clock::now();
    // Without a picture, decoding is taken to end now and the render time is 0; without a key
    // frame the decode time is 0. With a key frame at 100 ms, a picture at 140 and the call at
    // 155, the figures are 40 and 15.
    const Clock::time_point decoded = m_firstPicture.value_or(now);

    Json::Value report;
    report["type"] = "firstScreen";
    Json::Value& figures = report["data"][0]["values"][0]["values"][0];
    figures["decodeTime"] = ToMs(decoded - m_firstKeyFrame.value_or(decoded));
    figures["renderTime"] = ToMs(now - decoded);
    figures["iFrame"] = m_beganWithKey.value_or(false);
    return Base::WriteCompactJson(report);
}

std::optional<std::string> CReports::TakeQualityText()
{
    if (Clock::now() - m_interval.begin < QualityInterval())
    {
        return std::nullopt;
    }
    // The new interval's beginMs also serves as the old one's end below, so successive reports
    // leave no hole between them.
    const Interval ended = std::exchange(m_interval, NewInterval());

    Json::Value report;
    report["type"] = "qualityinfo";
    Json::Value& figures = report["values"][0];
    figures["dwstarttime"] = std::to_string(ended.beginMs);
    figures["dwendtime"] = std::to_string(m_interval.beginMs);
    figures["inputErrNum"] = Json::UInt64{ended.droppedFrames};
    figures["bAnalyzeErr"] = ended.damagedInput;
    figures["bDecodeErr"] = ended.decodeError;
    figures["iMaxInputTime"] = ToMs(ended.longestInputGap);
    return Base::WriteCompactJson(report);
}

} // namespace FRAMIX
