#pragma once

#include "Container/Frame.h"
#include "Support/Clip.h"
#include "Support/Files.h"

#include <string>
#include <vector>

namespace Test
{

/// A numbered clip in the stream format, cut as a source would send it. Frames are named by their numbers.
class CRecording
{
public:
    explicit CRecording(const ClipRecipe& recipe = {}, int64_t beginMs = kRecordingBeginMs);

    int Last() const { return m_recipe.frames - 1; }
    int64_t TimeOf(int number) const { return m_iBeginMs + int64_t{number} * 1000 / m_recipe.rate; }
    const std::vector<Container::Frame>& Frames() const { return m_vFrames; }

    /// The GOPs from the one that holds `from` to the one that holds `to`: newest first if `to` is the earlier.
    Bytes Gops(int from, int to) const;
    Bytes Whole() const { return Gops(0, Last()); }
    /// The first pack of the GOP that holds the frame.
    Bytes KeyFrame(int number) const;
    /// With its head, as a clip has it.
    Bytes AsFile() const;

private:
    ClipRecipe m_recipe;
    int64_t m_iBeginMs;
    std::vector<Container::Frame> m_vFrames;
    std::vector<std::vector<Bytes>> m_vGops;
};

Bytes StreamHead();
Bytes FlushPacket();
Bytes operator+(Bytes first, const Bytes& second);

/// Both codecs, with and without B-frames.
std::vector<ClipRecipe> AllCodings();
std::string CodingName(const ClipRecipe& recipe);

} // namespace Test
