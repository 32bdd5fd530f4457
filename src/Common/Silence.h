#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

/// How long a stream may send nothing before it is told to have fallen silent.
inline constexpr std::chrono::seconds kSilencePeriod{10};

/// What a stream's blocks leave for the watch of its silence. Blocks note themselves on their own threads.
class CStreamActivity
{
public:
    void NoteBlock() { ++m_uBlocks; }

    /// A block on its way in, which the receiver may hold up for as long as it likes: while it is held, it is the
    /// receiver that is slow, and the stream is not silent.
    class CDelivery
    {
    public:
        explicit CDelivery(CStreamActivity& activity);
        ~CDelivery();
        CDelivery(const CDelivery&) = delete;
        CDelivery& operator=(const CDelivery&) = delete;

    private:
        CStreamActivity& m_activity;
    };

    uint64_t Blocks() const { return m_uBlocks; }
    bool IsDelivering() const { return m_iDelivering > 0; }

private:
    std::atomic<uint64_t> m_uBlocks = 0;
    std::atomic<int> m_iDelivering = 0;
};

/// The judgement of one watch, made on the watch's one thread: a stream is silent once a whole period has passed in
/// which it owed blocks and sent none. Each silence is told once; a block ends it, and the next one is told again.
class CSilenceJudge
{
public:
    /// Looking this often, a watch tells a silence at most a quarter of a period late.
    static constexpr int kLooksPerPeriod = 4;

    CSilenceJudge(const CStreamActivity& activity, std::chrono::milliseconds period);

    std::chrono::milliseconds LookInterval() const { return m_period / kLooksPerPeriod; }
    /// True when a silence is to be told now. A time in which the stream owes nothing does not count towards one.
    bool Look(bool owed);

private:
    using Clock = std::chrono::steady_clock;

    const CStreamActivity& m_activity;
    const std::chrono::milliseconds m_period;
    uint64_t m_uBlocksSeen;
    /// Since when the stream has owed blocks and sent none, as far as the looks have seen; empty while it owes none.
    std::optional<Clock::time_point> m_quietSince = Clock::now();
    bool m_bTold = false;
};
