#include "Playback/PlaybackTest.h"

#include "HostSupport/StreamFile.h"

namespace Test
{
namespace
{

ClipRecipe Coded(ClipRecipe clip, const Origin& origin)
{
    clip.codec = origin.codec;
    clip.bFrames = origin.bFrames;
    return clip;
}

} // namespace

std::string NameOf(const testing::TestParamInfo<Origin>& instance)
{
    const auto& [mode, codec, bFrames] = instance.param;
    return std::string(mode == QV_MODE_DEVICE ? "Device"
                       : mode == QV_MODE_HTTP ? "Http"
                                              : "DeviceUrl") +
           (codec == Codec::H264 ? "H264" : "H265") + (bFrames > 0 ? "BFrames" : "");
}

std::vector<int> Joined(std::vector<int> first, const std::vector<int>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

CPlayback::CPlayback(Origin origin, ClipRecipe clip, const IniSettings& settings, int zoneMinutes)
    : host(settings), m_origin(origin), m_clip(Coded(std::move(clip), origin)), m_iZoneMinutes(zoneMinutes)
{
    host.AddCamera(1, m_clip);
    host.Media().SetZone(TimeText(0, {zoneMinutes}).substr(std::size("2024-01-01T00:00:00.000") - 1));
    player.DropBlockBytes();

    // Small clips would else vanish into the decoder whole, and leave the pool and the source nothing to do.
    constexpr int kSmallestDecoderBuffer = 51200;
    EXPECT_EQ(QV_SetDecoderBuffer(Handle(), kSmallestDecoderBuffer), QV_OK);
}

void CPlayback::Serve(HttpResource resource)
{
    resource.file = m_folder.PathOf("recording");
    if (!FileExists(resource.file))
    {
        WriteStreamFile(ClipPath(m_clip), resource.file, m_iZoneMinutes);
    }
    m_strUrl = server.Serve("recording", std::move(resource));
}

const std::string& CPlayback::Url()
{
    static const std::string kDeviceUrl = "rtsp://local/1";
    if (m_origin.mode == QV_MODE_HTTP && m_strUrl.empty())
    {
        Serve({});
    }
    return m_origin.mode == QV_MODE_HTTP ? m_strUrl : kDeviceUrl;
}

QVBackStreamParam CPlayback::Request(int beginSecond, int endSecond, TimeStyle style)
{
    QVBackStreamParam request = RecordingRequest(host, 1, beginSecond, endSecond, style);
    request.eStreamMode = m_origin.mode;
    if (m_origin.mode != QV_MODE_DEVICE)
    {
        SetUrl(request, Url().c_str());
    }
    return request;
}

size_t CPlayback::StreamsOpened()
{
    return server.Requests().size() + host.Device()->Calls("LNK_DEV_PlayBackByTime_V50").size() +
           host.Device()->Calls("LNK_DEV_StartDownload").size();
}

void CPlayback::Start(const QVBackStreamParam& request)
{
    ASSERT_EQ(StartRecording(player, request), QV_OK);
    ASSERT_TRUE(player.WaitFor(QV_STATUS_SEEK_RENDERED));
    QV_SetSpeed(Handle(), kFast);
}

void CPlayback::HoldAt(int second, TimeStyle style)
{
    ASSERT_EQ(QV_Pause(Handle(), 1), QV_OK);
    ASSERT_THAT(SeekHeld(second, style), testing::ElementsAre(second * m_clip.rate));
}

std::vector<int> CPlayback::SeekHeld(int second, TimeStyle style)
{
    player.Forget();
    EXPECT_EQ(Seek(player, second, style), QV_OK);
    EXPECT_TRUE(player.WaitFor(QV_STATUS_SEEK_RENDERED));
    EXPECT_TRUE(player.WaitForDecodedCount(1));
    const std::vector<int> frames = player.Decoded();
    EXPECT_TRUE(!frames.empty() && player.Window().WaitForNumber(frames.back()));
    player.Forget();
    return frames;
}

bool CPlayback::WaitWhilePlayMoves(const std::function<bool()>& wait)
{
    int64_t before = 0;
    do
    {
        before = QV_GetOSDTimeEx(Handle());
        if (wait())
        {
            return true;
        }
    } while (QV_GetOSDTimeEx(Handle()) != before);
    return false;
}

std::vector<int> CPlayback::PlayOut()
{
    WaitWhilePlayMoves([this] { return player.WaitFor(QV_STATUS_DECODE_FINISHED).has_value(); });
    EXPECT_TRUE(
        HoldsFor([this] { return player.Count(QV_STATUS_DECODE_FINISHED) == 1; }, std::chrono::milliseconds(50)));
    const std::vector<int> frames = player.Decoded();
    EXPECT_TRUE(frames.empty() || player.Window().WaitForNumber(frames.back()));
    player.Forget();
    return frames;
}

std::vector<int> CPlayback::TurnAndPlayOut(QVPlayMode mode)
{
    EXPECT_EQ(Turn(player, mode), QV_OK);
    return PlayOut();
}

int CPlayback::Step(bool backward)
{
    EXPECT_EQ(QV_Frame(Handle(), backward), QV_OK);
    const int shown = player.Window().ShownNumber();
    EXPECT_EQ(QV_GetOSDTimeEx(Handle()), kRecordingBeginMs + shown * 1000 / m_clip.rate);
    return shown;
}

void CPlayback::WaitUntilHeld()
{
    if (m_origin.mode != QV_MODE_DEVICE)
    {
        WaitForStandstill();
        return;
    }
    ASSERT_TRUE(WaitUntil([this] { return host.Device()->HeldSessions().paused == 1; }));
}

void CPlayback::WaitUntilSilent(size_t blocks)
{
    // A block is counted as it is handed out, before its delivery begins.
    ASSERT_TRUE(WaitUntil([this, blocks] {
        return host.Device()->BlocksSent() == blocks && host.Device()->HeldSessions().delivering == 0;
    }));
}

void CPlayback::WaitUntilDecoderHolds()
{
    ASSERT_EQ(m_origin.mode, QV_MODE_DEVICE);
    ASSERT_TRUE(WaitUntil([this] { return host.Device()->HeldSessions().delivering == 1; }));
}

void CPlayback::WaitForStandstill()
{
    ASSERT_TRUE(WaitUntil(
        [this] { return HoldsFor([this, count = player.BlockCount()] { return player.BlockCount() == count; }); }));
}

} // namespace Test
