#pragma once

#include "Common/CallbackGuard.h"
#include "Common/Guarded.h"
#include "Common/RealStreamObserver.h"
#include "Common/RealStreamParam.h"
#include "Common/Records.h"
#include "StreamLive/SilenceWatch.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace PreviewLogical
{

/// A picture's brightness, contrast, saturation and hue, as a device keeps them.
struct VideoEffect
{
    int brightness = 0;
    int contrast = 0;
    int saturation = 0;
    int hue = 0;
};

/// One SDK's way to take a live stream. A source is a class derived from this one and a row in LiveSources.cpp:
///
/// - Connect opens the session, gives the SDK CallbackUser() as the user pointer, and calls HoldSession.
/// - Each SDK callback begins with `const Pass<CSource> source(user); if (!source) return;`, and hands on what it got
///   with PassBlock or PassMessage. Callbacks are let in from construction until a disconnect, which waits for them.
///
/// All else has a default that refuses. The queries come from any thread, also during Connect or a disconnect and
/// from inside a callback, so they must not wait for either.
class CTackStreamBehavior
{
public:
    static constexpr std::int64_t kInvalidHandle = -1;

    /// Both outlive the behaviour. `stream` is the live stream, which hands everything on to its own observers.
    CTackStreamBehavior(const RealStreamParam& param, CRealStreamObserver& stream);
    virtual ~CTackStreamBehavior() = default;

    /// Called once, on the stream's own thread. After false, the thread's last error says why, and AsyncDisconnect
    /// still follows.
    [[nodiscard]] virtual bool Connect() = 0;
    /// Asks the SDK to give up a connect that nobody waits for any more. Any thread may call it, during Connect or
    /// after it, and more than once; it never waits for the network. An SDK may miss a call that comes before its own
    /// play call has begun.
    void InterruptConnect();

    /// Cuts the callbacks off for good and closes the session now.
    void Disconnect();
    /// The same, but the session is closed on the clean-up loop. May be called from a callback, and more than once.
    void AsyncDisconnect();

    /// After false from one of these three, the thread's last error says why.
    [[nodiscard]] virtual bool MakeKeyFrame();
    [[nodiscard]] virtual bool GetVideoEffect(VideoEffect& effect);
    [[nodiscard]] virtual bool SetVideoEffect(const VideoEffect& effect);

    virtual void SetGlobalRtspTimeout(int /*seconds*/) {}
    /// Queues a report for the source's server.
    [[nodiscard]] virtual bool SendDecodeInfo(const std::string& /*info*/, bool /*first*/) { return false; }
    /// Sends it at once.
    [[nodiscard]] virtual bool SendLinkDecodeInfo(const std::string& /*info*/, bool /*first*/) { return false; }
    [[nodiscard]] virtual int GetLossRate(int /*isLossRateDisplay*/, double* /*lossRate*/) { return -1; }
    virtual void GetConfigValue(StreamConfigValue& /*value*/) {}

protected:
    template <typename Source>
    using Pass = CCallbackPass<Source, CTackStreamBehavior>;

    void* CallbackUser() const { return m_guard.User(); }

    /// Takes charge of an open session. `close` runs exactly once, perhaps after the behaviour is gone, so it must hold
    /// copies of all that it needs. An SDK whose sessions have no number passes 0.
    void HoldSession(std::int64_t handle, std::function<void()> close);
    /// For Connect, before a play call that may wait for the network: what ends that call from another thread. Like
    /// `close`, it holds copies of all that it needs.
    void OnInterrupt(std::function<void()> interrupt) { m_fnInterrupt.Store(std::move(interrupt)); }
    /// kInvalidHandle while no session is held.
    std::int64_t StreamHandle() const { return m_iStreamHandle; }
    bool IsConnected() const { return StreamHandle() != kInvalidHandle; }

    /// What both disconnects do to a held session on the caller's thread, before it is closed.
    virtual void ResetCallBack(std::int64_t /*handle*/) {}

    void PassBlock(int dataType, const std::uint8_t* data, std::uint32_t length);
    /// For an SDK that may leave the head out: when data comes before any head, one is made up and goes first.
    void PassBlockAfterHead(int dataType, const std::uint8_t* data, std::uint32_t length, std::uint16_t systemFormat);
    /// SourceMessages.h makes them.
    void PassMessage(const RealStreamMsg& message);

    /// Calls `report`, once, when no block is passed for a whole period before the disconnect. The behaviour stays
    /// alive for the call. Only the first watch counts.
    void WatchSilence(std::chrono::milliseconds period, std::function<void()> report);

    /// Stores `code` as the thread's last error, and answers false.
    static bool Fail(int code);

    const RealStreamParam& m_param;
    const LogContext& m_stLogInfo;

private:
    /// Answers what closes the session, or nothing when none is held.
    std::function<void()> ReleaseSession();

    CRealStreamObserver& m_stream;
    // Atomic, as the behaviour has no lock: the connect, the SDK's callbacks and the queries share these two.
    std::atomic<std::int64_t> m_iStreamHandle = kInvalidHandle;
    Guarded<std::function<void()>> m_fnClose;
    Guarded<std::function<void()>> m_fnInterrupt;
    std::atomic<bool> m_bHeadMissing = true;
    CCallbackGuard m_guard{this};
    CSilenceWatch m_silenceWatch;
};

} // namespace PreviewLogical
