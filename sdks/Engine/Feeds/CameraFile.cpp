#include "Engine/Feeds/CameraFile.h"

#include "Engine/CameraFolder.h"

namespace Engine
{

std::vector<int64_t> DueTimes(const GopFrames& gop)
{
    std::vector<int64_t> pictures;
    for (const Container::Frame& frame : gop)
    {
        if (frame.IsVideo())
        {
            pictures.push_back(frame.timeMs);
        }
    }
    std::ranges::sort(pictures);

    std::vector<int64_t> due;
    auto picture = pictures.begin();
    for (const Container::Frame& frame : gop)
    {
        due.push_back(frame.IsVideo() ? *picture++ : due.back());
    }
    return due;
}

Status CCameraFile::Open(const std::string& camera)
{
    const auto path = FindCamera(camera);
    if (!path)
    {
        return MissingCamera();
    }
    m_strPath = *path;
    return Rewind();
}

Status CCameraFile::Rewind()
{
    m_pDemuxer = std::make_unique<Container::CDemuxer>();
    // A file that cannot be opened has no key frame to read, which the answer says.
    static_cast<void>(m_pDemuxer->OpenFile(m_strPath));
    m_nextKey = m_pDemuxer->Read();
    return m_nextKey && m_nextKey->IsKey() ? Error::None : Error::NoVideo;
}

GopFrames CCameraFile::ReadNext()
{
    GopFrames gop;
    while (m_nextKey && (gop.empty() || !m_nextKey->IsKey()))
    {
        gop.push_back(std::move(*m_nextKey));
        m_nextKey = m_pDemuxer->Read();
    }
    return gop;
}

GopFrames CCameraFile::ReadAt(int64_t keyMs)
{
    if (!m_nextKey || m_nextKey->timeMs != keyMs)
    {
        if (m_pDemuxer->Seek(keyMs))
        {
            m_nextKey = m_pDemuxer->Read();
        }
        else
        {
            // A file that can no longer be read from its start has no such key frame, and the read answers nothing.
            static_cast<void>(Rewind());
        }
    }
    while (m_nextKey && m_nextKey->timeMs != keyMs)
    {
        ReadNext();
    }
    return ReadNext();
}

} // namespace Engine
