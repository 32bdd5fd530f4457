#pragma once

#include "Support/ChildProcess.h"
#include "Support/Clip.h"

namespace Test
{

enum class RtspLogin
{
    None,
    Basic,
    Digest,
};

struct RtspServerSetup
{
    /// In MP4 or MOV. Each client gets it from its first frame at its own pace, and the stream ends with it. Only the
    /// first key frame comes with its parameter sets.
    ClipRecipe clip = {.frames = 1500};
    bool motionJpeg = false; ///< In place of the clip, video that the system does not take.
    bool udpOnly = false;
    bool tcpRefused = false; ///< A SETUP over TCP is answered with 400, and one over UDP is served.
    RtspLogin login = RtspLogin::None;
    std::string user;
    std::string password;
    uint16_t port = 0; ///< 0 for a free one.
};

/// A camera on loopback: GStreamer's RTSP server in a process of its own. It listens when the constructor returns.
class CRtspServer
{
public:
    explicit CRtspServer(const RtspServerSetup& setup = {});

    uint16_t Port() const { return m_uPort; }

    /// `login` is "user:password", or empty.
    std::string Url(const std::string& login = {}) const;

    /// A line for each DESCRIBE, SETUP and TEARDOWN: "<method> <URL> from <client's port> <Transport header>".
    std::string Requests() const { return m_process.Output(); }

    void Kill();

    /// It keeps its connections and its port, and answers nothing.
    void Freeze();
    void Thaw();

private:
    CChildProcess m_process;
    uint16_t m_uPort = 0;
};

} // namespace Test
