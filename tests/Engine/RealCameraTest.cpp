#include "Engine/Session.h"
#include "RtspServer/RtspServer.h"
#include "SdkSupport/Blocks.h"
#include "Support/FrameLabel.h"
#include "Support/ThisProcess.h"

#include <gmock/gmock.h>

#include <future>
#include <set>
#include <utility>

namespace Engine
{
namespace
{

using namespace Test;
using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;

/// A session that is pulled.
class CViewer
{
public:
    Error Open(LiveUrlRequest request, std::chrono::milliseconds timeout = kDeadline)
    {
        request.timeout = timeout;
        return m_pSession->OpenLiveUrl(request).GetError();
    }

    /// The packs of the next GOPs, up to the key frame that follows them.
    Bytes ReadGops(int count)
    {
        Bytes stream = std::exchange(m_nextKey, {});
        int keys = stream.empty() ? 0 : 1;
        for (auto event = m_pSession->Read(kDeadline); event && event->kind != EventKind::Broken;
             event = m_pSession->Read(kDeadline))
        {
            if (event->kind == EventKind::Data && event->frame.IsKey() && keys++ == count)
            {
                m_nextKey = event->bytes;
                break;
            }
            stream.insert(stream.end(), event->bytes.begin(), event->bytes.end());
        }
        return stream;
    }

    Error AwaitBreak()
    {
        ReadGops(-1);
        return m_pSession->State().failure.GetError();
    }

    CSession* operator->() const { return m_pSession.get(); }

private:
    std::shared_ptr<CSession> m_pSession = CSession::Create();
    Bytes m_nextKey;
};

ClipRecipe ShortGops(ClipRecipe clip = {})
{
    clip.gop = 10;
    clip.frames = 1500;
    return clip;
}

class AnyRtspCamera : public testing::TestWithParam<RtspServerSetup>
{};

TEST_P(AnyRtspCamera, GivesEveryFrameWithItsTimeAndEachGopDecodesAlone)
{
    const CStderrCapture stderrText;
    CRtspServer server(GetParam());
    CViewer viewer;
    ASSERT_EQ(viewer.Open({.url = server.Url("anna:p@s%3As") + "?lqmSwitch=on&playQuality=1&firstScreen=1",
                           .minUdpPort = 61'000,
                           .maxUdpPort = 61'399}),
              Error::None);
    const Bytes first = viewer.ReadGops(1);
    EXPECT_EQ(DecodeBytes(first).numbers, Numbers(0, 9));
    EXPECT_EQ(DecodeBytes(viewer.ReadGops(1)).numbers, Numbers(10, 19));

    std::set<int64_t> times;
    std::set<Container::AudioCodec> sounds;
    for (const Container::Frame& frame : FramesIn(first))
    {
        frame.IsVideo() ? void(times.insert(frame.timeMs)) : void(sounds.insert(frame.codecs.audio));
    }
    ASSERT_EQ(times.size(), 10u);
    EXPECT_EQ(*times.begin(), FramesIn(first).front().timeMs);
    EXPECT_EQ(*times.rbegin() - *times.begin(), 360);
    EXPECT_EQ(sounds.empty(), GetParam().clip.sound == Sound::None);

    viewer->Stop();
    EXPECT_TRUE(WaitUntil([&] { return server.Requests().find("TEARDOWN") != std::string::npos; }));
    EXPECT_THAT(server.Requests(), HasSubstr(GetParam().udpOnly ? "client_port=61" : "RTP/AVP/TCP"));
    EXPECT_THAT(server.Requests(), Not(HasSubstr("?")));
    EXPECT_EQ(stderrText.Text(), "");
}

INSTANTIATE_TEST_SUITE_P(RealCamera, AnyRtspCamera,
                         testing::Values(RtspServerSetup{.clip = ShortGops()},
                                         RtspServerSetup{.clip = ShortGops({.bFrames = 2})},
                                         RtspServerSetup{.clip = ShortGops({.sound = Sound::Aac})},
                                         RtspServerSetup{.clip = ShortGops({.codec = Codec::H265}), .udpOnly = true},
                                         RtspServerSetup{.clip = ShortGops({.sound = Sound::ALaw}),
                                                         .login = RtspLogin::Digest,
                                                         .user = "anna",
                                                         .password = "p@s:s"}));

TEST(RealCamera, EachFailedConnectSaysWhy)
{
    CRtspServer server({.login = RtspLogin::Basic, .user = "anna", .password = "a/b?c"});
    const Account account{"anna", "a/b?c"};
    EXPECT_EQ(CViewer().Open({server.Url("anna:wrong"), account}), Error::None);
    EXPECT_EQ(CViewer().Open({server.Url("anna:wrong")}), Error::Unauthorized);
    EXPECT_EQ(CViewer().Open({server.Url() + "X", account}), Error::UnknownCamera);
    EXPECT_EQ(CViewer().Open({server.Url() + "\r\nX: y", account}), Error::BadArgument);
    EXPECT_EQ(CViewer().Open({"file://" + ClipPath()}), Error::NotSupported);
    EXPECT_EQ(CViewer().Open({CRtspServer({.motionJpeg = true}).Url()}), Error::NoVideo);
    server.Freeze();
    EXPECT_EQ(CViewer().Open({server.Url()}, 300ms), Error::Timeout);
    server.Kill();
    EXPECT_EQ(CViewer().Open({server.Url()}), Error::Unreachable);
}

TEST(RealCamera, ALostCameraBreaksTheStreamAndNeverHoldsAStop)
{
    CRtspServer server;
    CViewer impatient, patient, stopped, connecting;
    ASSERT_EQ(patient.Open({server.Url()}, 1h), Error::None);
    ASSERT_EQ(stopped.Open({server.Url()}, 1h), Error::None);
    ASSERT_TRUE(WaitUntil([&] { return impatient.Open({server.Url()}, 1s) == Error::None; }));

    server.Freeze();
    auto connect = std::async(std::launch::async, [&] { return connecting.Open({server.Url()}, 1h); });
    EXPECT_EQ(impatient.AwaitBreak(), Error::Timeout);
    stopped->Stop();
    connecting->Stop();
    EXPECT_NE(connect.get(), Error::None);

    server.Kill();
    EXPECT_EQ(patient.AwaitBreak(), Error::Broken);
}

TEST(RealCamera, SessionsThatConnectTogetherEachKnowTheirOwnConnection)
{
    // The server tells the viewers apart by the UDP ports that they name: viewer N has those that begin with 62N.
    CRtspServer server({.udpOnly = true});
    CViewer viewers[6];
    std::vector<std::future<Error>> connects;
    for (size_t i = 0; i < std::size(viewers); ++i)
    {
        const LiveUrlRequest request{.url = server.Url(),
                                     .minUdpPort = static_cast<uint16_t>(62'000 + 100 * i),
                                     .maxUdpPort = static_cast<uint16_t>(62'099 + 100 * i)};
        connects.push_back(std::async(std::launch::async, [&, i, request] { return viewers[i].Open(request); }));
    }
    for (size_t i = 0; i < std::size(viewers); ++i)
    {
        ASSERT_EQ(connects[i].get(), Error::None);
        const Connection connection = viewers[i]->GetConnection().value();
        EXPECT_EQ(connection.remoteAddress, "127.0.0.1");
        EXPECT_EQ(connection.remotePort, server.Port());
        EXPECT_THAT(server.Requests(), HasSubstr("from " + std::to_string(connection.localPort) +
                                                 " RTP/AVP/UDP;unicast;client_port=62" + std::to_string(i)));
    }
}

TEST(RealCamera, TakesWhatStockFfmpegSendsToAUdpPort)
{
    const std::string url = "udp://127.0.0.1:" + std::to_string(FreePort(Transport::Udp));
    const CChildProcess sender({"ffmpeg", "-nostdin", "-re", "-i", ClipPath(ShortGops()), "-c", "copy",
                                "-flush_packets", "1", "-f", "mpegts", url});
    CViewer viewer;
    ASSERT_EQ(viewer.Open({url}), Error::None);
    const std::vector<int> numbers = DecodeBytes(viewer.ReadGops(2)).numbers;
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers, Numbers(numbers.front(), numbers.front() + 19));
    EXPECT_FALSE(viewer->GetConnection());
}

} // namespace
} // namespace Engine
