/*
 * Paces recorded pictures, for one stream or for several that share a clock. A member puts its
 * next picture to `Ask`, which first lets members with earlier pictures go ahead, then measures
 * the interval from the last picture passed in that direction. `NoteStarved` and `NoteAbsent` tell
 * the clock that a member has nothing to offer, so the others wait for it a limited time or not at
 * all. Standings and paces share one lock, and a change of standing rings the members that were
 * refused their turn.
 */
#include "Decoder/Engine/PlayClock.h"
#include "Runtime/Mutex.h"

#include <atomic>
#include <cmath>

namespace FRAMIX
{
namespace
{

using namespace std::chrono_literals;

/// Play makes up for so much lateness, and after more it goes on from where it is.
constexpr Clock::duration kMaxLateness = 200ms;
/// A member without pictures holds the others for so long.
constexpr Clock::duration kMaxSilence = 3s;

/// Read without a lock by every clock.
std::atomic<Clock::time_point (*)()> g_timeSource = nullptr;

Clock::time_point Now()
{
    const auto source = g_timeSource.load();
    return source != nullptr ? source() : Clock::now();
}

} // namespace

Clock::duration AtSpeed(int64_t ms, int speed)
{
    // Speed is a power of two: 1000 ms take 500 ms at speed 1, and 2000 ms at speed -1.
    const std::chrono::duration<double, std::milli> scaled(std::ldexp(static_cast<double>(ms), -speed));
    return std::chrono::duration_cast<Clock::duration>(scaled);
}

void CPlayClock::SetTimeSource(Clock::time_point (*now)())
{
    g_timeSource = now;
}

CPlayClock::Verdict CPlayClock::Ask(Member member, const Request& request)
{
    const CScopedLock lock(m_mtxClock);
    const Clock::time_point now = Now();
    const std::optional<Verdict> notItsTurn = AwaitTurn(member, request, now);
    const Verdict verdict = notItsTurn ? *notItsTurn : Pass(member, request, now);
    const bool hasPassed = verdict.kind == Verdict::Due || verdict.kind == Verdict::Overdue;

    Standing& standing = m_mapStandings[member];
    const bool hasMoved = standing.timeMs != request.timeMs || standing.direction != request.direction;
    // A member that has just passed counts as starved until it asks again, so later pictures of
    // the others wait for its next one, but not without end.
    standing = {.timeMs = request.timeMs,
                .direction = request.direction,
                .starvedSince = hasPassed ? std::optional(now) : std::nullopt,
                .waitsForTurn = notItsTurn.has_value()};
    // Repeating a refused request rings nobody, or waiting members would keep waking each other.
    if (hasMoved || hasPassed)
    {
        WakeWaiting(member);
    }
    return verdict;
}

std::optional<CPlayClock::Verdict> CPlayClock::AwaitTurn(Member member, const Request& request,
                                                         Clock::time_point now) const
{
    for (const auto& [other, standing] : m_mapStandings)
    {
        // A member that has no time yet comes before all others. Equal times do not wait for each
        // other.
        const bool comesFirst = !standing.timeMs || (standing.direction == request.direction &&
                                                     Beyond(request.timeMs, *standing.timeMs, request.direction) > 0);
        if (other == member || !comesFirst)
        {
            continue;
        }
        if (!standing.starvedSince)
        {
            return Verdict{Verdict::NotItsTurn};
        }
        // Starved for 1 s, the other still has 2 s. No ring may come when they run out, so the
        // caller is told when to ask again.
        if (const Clock::duration patience = *standing.starvedSince + kMaxSilence - now; patience > 0s)
        {
            return Verdict{Verdict::NotItsTurn, patience};
        }
    }
    return std::nullopt;
}

CPlayClock::Verdict CPlayClock::Pass(Member member, const Request& request, Clock::time_point now)
{
    std::optional<Pace>& pace = PaceOf(request.direction);
    const int64_t gapMs = pace ? Beyond(request.timeMs, pace->timeMs, request.direction) : 0;
    if (gapMs < 0 && IsAnotherAt(member, pace->timeMs, request.direction))
    {
        return {Verdict::Overdue};
    }

    const bool isJump = !pace || gapMs < 0 || gapMs > request.maxGapMs;
    // After a picture at 1000 ms, one at 1040 ms is due 20 ms later at speed 1.
    const Clock::time_point due = isJump ? now : pace->due + AtSpeed(gapMs, request.speed);
    if (due > now)
    {
        return {Verdict::Early, due - now};
    }
    // A picture 50 ms late leaves its due time in the pace, not the present, so the next interval
    // is shorter by as much.
    pace = {request.timeMs, now - due > kMaxLateness ? now : due};
    return {Verdict::Due};
}

bool CPlayClock::IsAnotherAt(Member member, int64_t timeMs, Direction direction) const
{
    return std::ranges::any_of(m_mapStandings, [&](const auto& entry) {
        const Standing& standing = entry.second;
        // The time is there to read: a standing that is not starved was left by an `Ask` that did
        // not pass.
        return entry.first != member && !standing.starvedSince && standing.direction == direction &&
               Beyond(*standing.timeMs, timeMs, direction) >= 0;
    });
}

void CPlayClock::NoteStarved(Member member, std::optional<int64_t> lastMs, Direction direction)
{
    const CScopedLock lock(m_mtxClock);
    Standing& standing = m_mapStandings[member];
    // The same news again must not restart the patience of the others.
    if (!standing.starvedSince || standing.timeMs != lastMs)
    {
        standing = {.timeMs = lastMs, .direction = direction, .starvedSince = Now()};
        WakeWaiting(member);
    }
}

void CPlayClock::NoteAbsent(Member member)
{
    const CScopedLock lock(m_mtxClock);
    if (m_mapStandings.erase(member) > 0)
    {
        WakeWaiting(member);
    }
}

void CPlayClock::Place(int64_t timeMs, Direction direction)
{
    const CScopedLock lock(m_mtxClock);
    PaceOf(direction) = {timeMs, Now()};
}

void CPlayClock::Resume()
{
    const CScopedLock lock(m_mtxClock);
    for (std::optional<Pace>& pace : m_paces)
    {
        if (pace)
        {
            pace->due = Now();
        }
    }
}

void CPlayClock::Rebase()
{
    const CScopedLock lock(m_mtxClock);
    m_paces = {};
}

std::optional<int64_t> CPlayClock::Front(Direction direction) const
{
    const CScopedLock lock(m_mtxClock);
    const std::optional<Pace>& pace = m_paces[static_cast<size_t>(direction)];
    return pace ? std::optional(pace->timeMs) : std::nullopt;
}

void CPlayClock::WakeWaiting(Member except) const
{
    for (const auto& [member, standing] : m_mapStandings)
    {
        if (member != except && standing.waitsForTurn)
        {
            member->Ring();
        }
    }
}

} // namespace FRAMIX
