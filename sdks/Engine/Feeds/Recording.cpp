#include "Engine/Feeds/Recording.h"

#include "Base/Singleton.h"
#include "Runtime/Mutex.h"

#include <filesystem>
#include <map>

namespace Engine
{
namespace
{

using IndexPtr = std::shared_ptr<const CRecording::Index>;

/// 2024-01-01T00:00:00Z, where a file without a creation time begins.
constexpr int64_t kDefaultBeginMs = 1'704'067'200'000;

/// Tells one content of a file from another.
using FileVersion = std::pair<uintmax_t, std::filesystem::file_time_type>;

FileVersion VersionOf(const std::string& path)
{
    std::error_code ignored;
    return {std::filesystem::file_size(path, ignored), std::filesystem::last_write_time(path, ignored)};
}

/// The index of each file that has been played, so that seeks and thumbnails need not read it through again.
class CIndexCache
{
public:
    IndexPtr Find(const std::string& path, const FileVersion& version)
    {
        const CScopedLock lock(m_mtxIndexes);
        const auto found = m_mIndexes.find(path);
        return found != m_mIndexes.end() && found->second.first == version ? found->second.second : nullptr;
    }

    /// Also forgets the files that have gone or changed.
    void Keep(const std::string& path, const FileVersion& version, IndexPtr index)
    {
        const CScopedLock lock(m_mtxIndexes);
        std::erase_if(m_mIndexes, [](const auto& kept) { return VersionOf(kept.first) != kept.second.first; });
        m_mIndexes[path] = {version, std::move(index)};
    }

private:
    CMutex m_mtxIndexes{ELockRank::SdkRecordingIndexes};
    std::map<std::string, std::pair<FileVersion, IndexPtr>> m_mIndexes QV_GUARDED_BY(m_mtxIndexes);
};

IndexPtr MakeIndex(CCameraFile& file, const std::function<bool()>& stopped)
{
    CRecording::Index index;
    index.info.head = file.Demuxer().GetHead();
    index.info.beginMs = file.Demuxer().CreationTimeMs().value_or(kDefaultBeginMs);
    for (GopFrames gop = file.ReadNext(); !gop.empty(); gop = file.ReadNext())
    {
        if (stopped && stopped())
        {
            return nullptr;
        }
        index.keyTimes.push_back(index.info.beginMs + gop.front().timeMs);
        index.info.endMs = std::max(index.info.endMs, index.info.beginMs + DueTimes(gop).back());
    }
    index.info.endMs += file.Demuxer().FrameIntervalMs();
    return std::make_shared<const CRecording::Index>(std::move(index));
}

} // namespace

Status CRecording::Open(const std::string& camera, const std::function<bool()>& stopped)
{
    if (Status status = m_file.Open(camera); !status.Ok())
    {
        return status;
    }
    CIndexCache& cache = Base::singleton<CIndexCache>::instance();
    const FileVersion version = VersionOf(m_file.Path());
    m_pIndex = cache.Find(m_file.Path(), version);
    if (!m_pIndex)
    {
        m_pIndex = MakeIndex(m_file, stopped);
        if (m_pIndex)
        {
            cache.Keep(m_file.Path(), version, m_pIndex);
        }
    }
    return m_pIndex ? Error::None : Error::WrongState;
}

ptrdiff_t CRecording::GopAt(int64_t timeMs) const
{
    const auto& times = m_pIndex->keyTimes;
    return std::max<ptrdiff_t>(std::ranges::upper_bound(times, timeMs) - times.begin() - 1, 0);
}

Container::TimeSpan CRecording::Cut(int64_t oneMs, int64_t otherMs) const
{
    return {std::max(std::min(oneMs, otherMs), Info().beginMs), std::min(std::max(oneMs, otherMs), Info().endMs - 1)};
}

GopFrames CRecording::Read(ptrdiff_t gop, int zoneMinutes)
{
    GopFrames frames = m_file.ReadAt(KeyTime(gop) - Info().beginMs);
    for (Container::Frame& frame : frames)
    {
        frame.timeMs += Info().beginMs;
        frame.zoneMinutes = static_cast<int16_t>(zoneMinutes);
    }
    return frames;
}

} // namespace Engine
