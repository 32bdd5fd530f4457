/*
 * Drives a player against a made-up camera and turns saved clips into lists of frame numbers that
 * tests can compare. RunUpTo comes first, since the live stream starts there, and it keeps a
 * running total of the frames sent. A clip file then goes through FramesOf, which decodes it, and
 * Covers, which judges the numbers.
 */
#include "InstantReplay/ReplayFixture.h"

#include "Container/Head.h"
#include "Container/PackReader.h"

#include <algorithm>

namespace Test
{

CReplayFixture::CReplayFixture(QVPlayType playType, const IniSettings& settings)
    : m_host(settings), m_player(m_host, playType)
{
    m_host.AddCamera(kCamera, Camera());
}

bool CReplayFixture::RunUpTo(int frame)
{
    // The silence is given as a count of further frames. Frames count from 0, so RunUpTo(25) asks
    // for 26, and RunUpTo(40) after it for 41 - 26 = 15. It is set before the start, so that the
    // limit already holds for the first frame.
    m_host.Device()->FallSilent(frame + 1 - m_iFramesSent);
    const bool runs = std::exchange(m_iFramesSent, frame + 1) != 0 || m_player.StartLive(kCamera) == QV_OK;
    return runs && m_player.WaitFor(QV_STATUS_FIRST_PICTURE) && Window().WaitForNumber(frame);
}

int CReplayFixture::Hold()
{
    EXPECT_EQ(QV_Pause(Handle(), 1), QV_OK);
    return Window().ShownNumber();
}

std::vector<int> CReplayFixture::Step(int count)
{
    std::vector<int> shown;
    for (int step = 0; step < std::abs(count); ++step)
    {
        EXPECT_EQ(QV_Frame(Handle(), count < 0), QV_OK);
        shown.push_back(Window().ShownNumber());
    }
    return shown;
}

QVClipsParam CReplayFixture::ClipRequest() const
{
    QVClipsParam request{.llTagNumber = -1, .iMaxSize = 1 << 30};
    SetText(request.szSystemCfgPath, m_folder.Path());
    return request;
}

std::string CReplayFixture::StopClip() const
{
    QV_StopClips(Handle());
    return LastClipPath();
}

std::string CReplayFixture::LastClipPath() const
{
    char path[1024] = {};
    EXPECT_EQ(QV_GetLastClipVideoFilePath(Handle(), path, sizeof path), QV_OK);
    return path;
}

int CReplayFixture::PlayFile(const std::string& path, const char* key, bool again)
{
    return QV_StartPlayFile(Handle(), Window().Id(), path.c_str(), static_cast<int>(path.size()), key, again);
}

void CReplayFixture::Configure(const std::string& key, const std::string& value)
{
    ASSERT_EQ(m_player.Configure(R"({"generalconfig":{")" + key + "\":" + value + "}}"), QV_OK);
}

std::vector<std::string> ReplayFiles()
{
    std::vector<std::string> files;
    for (const std::string& folder : {DistPath(), TempFolder()})
    {
        std::ranges::copy_if(FilesIn(folder), std::back_inserter(files), [](const std::string& path) {
            const std::string name = path.substr(path.rfind('/') + 1);
            return name.starts_with("instant") || name.starts_with("PlayBackFrame");
        });
    }
    return files;
}

std::vector<int> FramesOf(const Bytes& clip)
{
    // Bytes without a head go to the decoder unchanged. With one, the copy is cut back to the
    // head, and packs are added from the first key pack on. A size above kHeadSize thus means that
    // a key pack has been seen.
    Bytes playable = clip;
    if (Container::ReadHead(clip))
    {
        Container::CPackReader reader;
        reader.Append(clip);
        playable.resize(Container::kHeadSize);
        while (const std::optional<Container::Pack> pack = reader.Next())
        {
            if (pack->IsKey() || playable.size() > Container::kHeadSize)
            {
                playable.insert(playable.end(), pack->bytes.begin(), pack->bytes.end());
            }
        }
        EXPECT_EQ(reader.DamagedPacks(), 0U);
    }
    const DecodedVideo video = DecodeBytes(playable);
    EXPECT_EQ(video.complaints, "");
    return video.numbers;
}

std::vector<int> FramesOf(const std::string& path)
{
    return FramesOf(ReadFile(path));
}

testing::AssertionResult Covers(const std::vector<int>& frames, int first, int last)
{
    // For 10 to 15, the frames 8..15, 17 pass: the part up to 15 has no gap, and the missing 16
    // lies beyond it. The strict rise is checked over the whole list, so a doubled 17 would still
    // fail.
    const auto afterLast = std::ranges::find_if(frames, [last](int frame) { return frame > last; });
    const bool rises = std::ranges::adjacent_find(frames, std::greater_equal()) == frames.end();
    if (!frames.empty() && frames.front() <= first && rises &&
        std::vector(frames.begin(), afterLast) == Numbers(frames.front(), last))
    {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << testing::PrintToString(frames) << " is no run over " << first << ".." << last;
}

} // namespace Test
