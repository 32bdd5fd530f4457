#pragma once

#include "Engine/Status.h"

#include "Container/Media/Demuxer.h"

namespace Engine
{

/// A key frame and all up to the next, in decoding order. Its times count from the file's first picture.
using GopFrames = std::vector<Container::Frame>;

/// When each frame of a GOP is due. The times of the pictures, but rising, so that B-frames come at an even pace.
std::vector<int64_t> DueTimes(const GopFrames& gop);

/// Reads a camera's file, a GOP at a time.
class CCameraFile
{
public:
    Status Open(const std::string& camera);

    const std::string& Path() const { return m_strPath; }
    const Container::CDemuxer& Demuxer() const { return *m_pDemuxer; }

    /// Empty at the end.
    GopFrames ReadNext();

    /// The GOP whose key frame has this time. Empty when the file has changed.
    GopFrames ReadAt(int64_t keyMs);

    Status Rewind();

private:
    std::string m_strPath;
    std::unique_ptr<Container::CDemuxer> m_pDemuxer;
    std::optional<Container::Frame> m_nextKey;
};

} // namespace Engine
