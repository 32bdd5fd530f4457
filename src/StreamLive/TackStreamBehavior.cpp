#include "StreamLive/TackStreamBehavior.h"

#include "Base/MessageLoop.h"
#include "Container/Head.h"

#include <utility>

namespace PreviewLogical
{
namespace
{

/// Closes an SDK's session. One that a stopped loop refuses closes it all the same, on the poster's thread.
class CDisconnectTask final : public Base::CTask
{
public:
    explicit CDisconnectTask(std::function<void()> close) : m_fnClose(std::move(close)) {}
    ~CDisconnectTask() override { Run(); }

    void Run() override
    {
        if (const auto close = std::exchange(m_fnClose, nullptr))
        {
            close();
        }
    }

private:
    std::function<void()> m_fnClose;
};

} // namespace

CTackStreamBehavior::CTackStreamBehavior(const RealStreamParam& param, CRealStreamObserver& stream)
    : m_param(param), m_stLogInfo(param.stLogInfo), m_stream(stream)
{}

void CTackStreamBehavior::Disconnect()
{
    if (const auto close = ReleaseSession())
    {
        close();
    }
}

void CTackStreamBehavior::AsyncDisconnect()
{
    const std::int64_t handle = StreamHandle();
    if (auto close = ReleaseSession())
    {
        LOG_INFO(m_stLogInfo,
                 "[iHandle=%d,m_iStreamHandle:%ld,enumSrc=%d] AsyncDisconnect is called,StopTackStream add task!",
                 m_stLogInfo.Handle(), handle, static_cast<int>(m_param.enumSrc));
        // A stopped loop destroys the task, and with it the connection it was to close.
        static_cast<void>(
            Base::CMessageLoopForCleanup::instance().PostTask(std::make_unique<CDisconnectTask>(std::move(close))));
    }
}

void CTackStreamBehavior::InterruptConnect()
{
    if (const auto interrupt = m_fnInterrupt.Load())
    {
        interrupt();
    }
}

std::function<void()> CTackStreamBehavior::ReleaseSession()
{
    m_silenceWatch.Stop();
    m_guard.Close();

    std::function<void()> close = m_fnClose.Exchange(nullptr);
    if (close)
    {
        ResetCallBack(m_iStreamHandle.exchange(kInvalidHandle));
    }
    return close;
}

bool CTackStreamBehavior::MakeKeyFrame()
{
    return Fail(QV_ERR_UNSUPPORTED);
}

bool CTackStreamBehavior::GetVideoEffect(VideoEffect& /*effect*/)
{
    return Fail(IsConnected() ? QV_ERR_UNSUPPORTED : QV_ERR_NO_SESSION);
}

bool CTackStreamBehavior::SetVideoEffect(const VideoEffect& /*effect*/)
{
    return Fail(IsConnected() ? QV_ERR_UNSUPPORTED : QV_ERR_NO_SESSION);
}

void CTackStreamBehavior::HoldSession(std::int64_t handle, std::function<void()> close)
{
    m_iStreamHandle = handle;
    m_fnClose.Store(std::move(close));
}

void CTackStreamBehavior::PassBlock(int dataType, const std::uint8_t* data, std::uint32_t length)
{
    if (dataType == QV_STREAM_HEAD)
    {
        m_bHeadMissing = false;
    }
    m_silenceWatch.NoteBlock();
    m_stream.OnStreamData(data, length, dataType);
}

void CTackStreamBehavior::PassBlockAfterHead(int dataType, const std::uint8_t* data, std::uint32_t length,
                                             std::uint16_t systemFormat)
{
    if (dataType != QV_STREAM_HEAD && m_bHeadMissing)
    {
        // The codec is a guess. Readers trust the stream.
        const Container::HeadBytes head =
            Container::WriteHead({.systemFormat = systemFormat, .codecs = {.video = Container::VideoCodec::H264}});
        PassBlock(QV_STREAM_HEAD, head.data(), head.size());
    }
    PassBlock(dataType, data, length);
}

void CTackStreamBehavior::PassMessage(const RealStreamMsg& message)
{
    m_stream.OnStreamMsg(message);
}

void CTackStreamBehavior::WatchSilence(std::chrono::milliseconds period, std::function<void()> report)
{
    m_silenceWatch.Start(period, [user = CallbackUser(), report = std::move(report)] {
        if (const Pass<CTackStreamBehavior> connected{user})
        {
            report();
        }
    });
}

bool CTackStreamBehavior::Fail(int code)
{
    Base::Error::SetLastError(code);
    return false;
}

} // namespace PreviewLogical
