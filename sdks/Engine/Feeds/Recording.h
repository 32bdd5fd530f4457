#pragma once

#include "Engine/CameraFolder.h"
#include "Engine/Feeds/CameraFile.h"

namespace Engine
{

/// A camera's file as a recording: its GOPs by number, and their absolute times.
class CRecording
{
public:
    /// The first open of a file reads it through, and gives up when `stopped` says so.
    Status Open(const std::string& camera, const std::function<bool()>& stopped = {});

    const CameraInfo& Info() const { return m_pIndex->info; }
    ptrdiff_t GopCount() const { return std::ssize(m_pIndex->keyTimes); }
    int64_t KeyTime(ptrdiff_t gop) const { return m_pIndex->keyTimes[static_cast<size_t>(gop)]; }

    /// The GOP of the key frame at or before the time; the first one for an earlier time.
    ptrdiff_t GopAt(int64_t timeMs) const;

    /// The part of a range, whose bounds come in either order, that lies in the recording.
    Container::TimeSpan Cut(int64_t oneMs, int64_t otherMs) const;

    /// With absolute times, and stamped with the zone. Empty when the file has changed.
    GopFrames Read(ptrdiff_t gop, int zoneMinutes);

    struct Index
    {
        CameraInfo info;
        std::vector<int64_t> keyTimes;
    };

private:
    CCameraFile m_file;
    std::shared_ptr<const Index> m_pIndex;
};

} // namespace Engine
