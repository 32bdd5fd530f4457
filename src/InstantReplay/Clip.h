#pragma once

#include "InstantReplay/Types.h"

#include <atomic>

namespace InstantReplay
{

/// Why a clip takes no more data. The greater of two reasons holds.
enum class ClipEnd
{
    None,
    Stopped, ///< By the host, from inside the clip's own callback.
    Full,
    Failed,
};

/// One recording, from its start to its stop. It keeps the output and the format that it began with.
/// `Begin`, `Write` and `Finish` serve one thread at a time; any thread may call the rest.
class CClip
{
public:
    /// `onEnd` is told when the clip ends itself, in the middle of a call and under whatever locks its feeder holds.
    explicit CClip(std::function<void()> onEnd) : m_onEnd(std::move(onEnd)) {}
    virtual ~CClip() = default;

    /// Opens the output, and begins it. A clip that answers a code leaves nothing behind, and gets no further call.
    [[nodiscard]] virtual int Begin(const StreamHeads& heads) = 0;
    /// Takes the next bytes of the stream, unless it has ended.
    virtual void Write(ByteView bytes) = 0;
    /// Completes the output, as far as it can without the last `unshown` bytes. No call follows it.
    virtual void Finish(size_t unshown) = 0;

    void End(ClipEnd reason);
    ClipEnd EndReason() const { return m_eEnd; }
    bool HasEnded() const { return m_eEnd != ClipEnd::None; }

private:
    const std::function<void()> m_onEnd;
    std::atomic<ClipEnd> m_eEnd = ClipEnd::None; ///< Raised and read without a lock, by any thread.
};

/// A clip that goes to the host: in the received format, in the clear, and with no limit.
class CCallBackClip final : public CClip
{
public:
    CCallBackClip(std::function<void()> onEnd, ClipSink sink) : CClip(std::move(onEnd)), m_sink(std::move(sink)) {}

    [[nodiscard]] int Begin(const StreamHeads& heads) override;
    void Write(ByteView bytes) override;
    void Finish(size_t /*unshown*/) override {}

private:
    const ClipSink m_sink;
};

} // namespace InstantReplay
