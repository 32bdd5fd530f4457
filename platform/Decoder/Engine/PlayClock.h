#pragma once

#include "Decoder/Engine/Items.h"
#include "Decoder/Engine/Wakeup.h"
#include "Runtime/Mutex.h"

#include <array>
#include <map>

namespace FRAMIX
{

/// How long `ms` of a recording take to play.
Clock::duration AtSpeed(int64_t ms, int speed);

/// Says when a recorded picture is due. A stream has a clock of its own, and the members of a sync group share one.
///
/// The pictures of all members pass it in the order of their times, so who is ahead waits and who is behind catches up.
/// Each is due one interval after the one before, so a pause or a new speed needs no reckoning. Thread-safe.
class CPlayClock
{
public:
    /// A member is known by what wakes it when its turn may have come.
    using Member = CWakeup*;

    struct Request
    {
        int64_t timeMs = 0;
        Direction direction = Direction::Forward;
        int speed = 0;
        int64_t maxGapMs = 0; ///< A longer gap before the picture is a jump in time, and is not waited for.
    };

    struct Verdict
    {
        enum Kind
        {
            Due,
            Overdue, ///< The other members have passed this time already.
            Early,
            NotItsTurn,
        };

        Kind kind = Due;
        std::optional<Clock::duration> askAgainIn;
    };

    /// For tests: all clocks go by this time from now on. Null brings back the real one.
    static void SetTimeSource(Clock::time_point (*now)());

    /// The member's next picture is ready. If it is due, it counts as passed.
    Verdict Ask(Member member, const Request& request);
    /// The member waits for a picture beyond `lastMs`, or for its first. For a while the others wait with it.
    void NoteStarved(Member member, std::optional<int64_t> lastMs, Direction direction);
    /// The member is stopped, paused or at its end, and holds nobody. The clock forgets it.
    void NoteAbsent(Member member);

    /// A picture has been shown without asking, and play goes on from there.
    void Place(int64_t timeMs, Direction direction);
    /// The next interval counts from now.
    void Resume();
    /// The next picture is due at once.
    void Rebase();

    /// The time of the last picture that has passed.
    std::optional<int64_t> Front(Direction direction) const;

private:
    struct Standing
    {
        std::optional<int64_t> timeMs;
        Direction direction = Direction::Forward;
        std::optional<Clock::time_point> starvedSince;
        bool waitsForTurn = false;
    };

    struct Pace
    {
        int64_t timeMs = 0;
        Clock::time_point due;
    };

    std::optional<Verdict> AwaitTurn(Member member, const Request& request, Clock::time_point now) const
        QV_REQUIRES(m_mtxClock);
    Verdict Pass(Member member, const Request& request, Clock::time_point now) QV_REQUIRES(m_mtxClock);
    bool IsAnotherAt(Member member, int64_t timeMs, Direction direction) const QV_REQUIRES(m_mtxClock);
    void WakeWaiting(Member except) const QV_REQUIRES(m_mtxClock);
    std::optional<Pace>& PaceOf(Direction direction) QV_REQUIRES(m_mtxClock)
    {
        return m_paces[static_cast<size_t>(direction)];
    }

    mutable CMutex m_mtxClock{ELockRank::Clock}; ///< Guards all members.
    std::map<Member, Standing> m_mapStandings QV_GUARDED_BY(m_mtxClock);
    /// One for each direction, since members turn one by one.
    std::array<std::optional<Pace>, 2> m_paces QV_GUARDED_BY(m_mtxClock);
};

} // namespace FRAMIX
