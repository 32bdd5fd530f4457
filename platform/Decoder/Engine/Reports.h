#pragma once

#include "Decoder/Engine/Wakeup.h"

#include <optional>
#include <string>

namespace FRAMIX
{

/// Measures what the first-screen report and the quality reports say. Not thread-safe.
class CReports
{
public:
    CReports();

    /// A block has come. It is `awaited` if play had nothing to go on with.
    void NoteInput(bool awaited);
    void NoteVideoFrame(bool isKey);
    void NoteDroppedFrames(size_t count) { m_interval.droppedFrames += count; }
    void NoteDamagedInput() { m_interval.damagedInput = true; }
    void NoteDecodeError() { m_interval.decodeError = true; }
    void NoteDecodedPicture();

    /// For the moment at which the first picture has been drawn.
    std::string FirstScreenText() const;
    /// The report on an interval that has just ended, if one has.
    std::optional<std::string> TakeQualityText();

private:
    struct Interval
    {
        Clock::time_point begin;
        int64_t beginMs = 0; ///< Since 1970.
        Clock::duration longestInputGap{};
        size_t droppedFrames = 0;
        bool damagedInput = false;
        bool decodeError = false;
    };

    static Interval NewInterval();

    Interval m_interval;
    std::optional<Clock::time_point> m_lastInput;
    std::optional<bool> m_beganWithKey;
    std::optional<Clock::time_point> m_firstKeyFrame;
    std::optional<Clock::time_point> m_firstPicture;
};

} // namespace FRAMIX
