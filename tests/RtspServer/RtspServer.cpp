#include "RtspServer/RtspServer.h"

#include <csignal>
#include <stdexcept>

namespace Test
{
namespace
{

/// It takes the clips' H.265, but under another name.
constexpr const char* kH265Payloader = "capssetter caps=video/x-h265,stream-format=hvc1 ! rtph265pay";

std::string Pipeline(const RtspServerSetup& setup)
{
    if (setup.motionJpeg)
    {
        return "( videotestsrc ! video/x-raw,format=I420,width=160,height=120 ! jpegenc ! rtpjpegpay name=pay0 )";
    }
    const Sound sound = setup.clip.sound;
    const std::string video = setup.clip.codec == Codec::H264 ? "rtph264pay" : kH265Payloader;
    const std::string audio = sound == Sound::Aac ? "rtpmp4gpay" : sound == Sound::ALaw ? "rtppcmapay" : "rtppcmupay";
    return "( filesrc location=\"" + ClipPath(setup.clip) + "\" ! qtdemux name=file file.video_0 ! queue ! " + video +
           " name=pay0 pt=96" + (sound != Sound::None ? " file.audio_0 ! queue ! " + audio + " name=pay1" : "") + " )";
}

Command ServerCommand(const RtspServerSetup& setup)
{
    const char* login = setup.login == RtspLogin::None ? "none" : setup.login == RtspLogin::Basic ? "basic" : "digest";
    const char* transport = setup.tcpRefused ? "udp-refusing-tcp" : setup.udpOnly ? "udp" : "any";
    return {SERVE_RTSP, std::to_string(setup.port), transport, login, setup.user, setup.password, Pipeline(setup)};
}

} // namespace

CRtspServer::CRtspServer(const RtspServerSetup& setup) : m_process(ServerCommand(setup))
{
    const auto listens = [this] { return m_process.Output().find('\n') != std::string::npos; };
    if (!WaitUntil([&] { return listens() || !m_process.IsRunning(); }) || !listens())
    {
        throw std::runtime_error("The RTSP server did not start: " + m_process.Errors());
    }
    m_uPort = static_cast<uint16_t>(std::stoi(m_process.Output()));
}

std::string CRtspServer::Url(const std::string& login) const
{
    return "rtsp://" + login + (login.empty() ? "" : "@") + "127.0.0.1:" + std::to_string(m_uPort) + "/camera";
}

void CRtspServer::Kill()
{
    m_process.Signal(SIGKILL);
    m_process.Wait();
}

void CRtspServer::Freeze()
{
    m_process.Signal(SIGSTOP);
}

void CRtspServer::Thaw()
{
    m_process.Signal(SIGCONT);
}

} // namespace Test
