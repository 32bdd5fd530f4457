/*
 * Runs commands on engines that share one clock. Each command keeps the group's lock until it
 * returns and works on the playbacks that exist when it starts. Pause and Step hold all members
 * first, then give them a goal time by direction and wait until they have shown their pictures up
 * to it or a deadline passes.
 */
#include "Decoder/Engine/SyncGroup.h"

#include "Base/Singleton.h"
#include "Runtime/Mutex.h"

#include <array>
#include <utility>

namespace FRAMIX
{
namespace
{

using Position = CPlayback::Position;

/// How long a command waits for members that have no picture ready.
constexpr std::chrono::seconds kPatience(2);

/// Has each member show its pictures up to the time that `goal` gives for its direction, if it gives one.
template <typename Goal>
void BringTo(const std::vector<std::shared_ptr<CPlayback>>& members, Goal goal)
{
    // All are asked before any is waited for, so they move side by side, and the one deadline
    // covers the whole group instead of growing with its size.
    for (const auto& member : members)
    {
        if (const std::optional<int64_t> timeMs = goal(member->GetDirection()))
        {
            member->ShowThrough(*timeMs);
        }
    }
    const Clock::time_point deadline = Clock::now() + kPatience;
    for (const auto& member : members)
    {
        member->AwaitShownThrough(deadline);
    }
}

/// One frame interval beyond the foremost member, so that members whose frames lie between each other's all move.
std::optional<int64_t> StepGoal(const std::vector<Position>& positions, Direction direction)
{
    // Forward, with one member at 1000 ms whose next picture is at 1040 and another at 1020 with
    // 1045 next, the front is 1020 and the shortest interval 25. The goal is 1045, and both
    // members move, to 1040 and 1045.
    std::optional<int64_t> frontMs;
    int64_t intervalMs = std::numeric_limits<int64_t>::max();
    for (const Position& position : positions)
    {
        if (position.direction != direction)
        {
            continue;
        }
        if (!frontMs || Beyond(position.playedMs, *frontMs, direction) > 0)
        {
            frontMs = position.playedMs;
        }
        intervalMs = std::min(intervalMs, std::abs(position.nextMs - position.playedMs));
    }
    if (!frontMs)
    {
        return std::nullopt;
    }
    return direction == Direction::Forward ? *frontMs + intervalMs : *frontMs - intervalMs;
}

} // namespace

std::shared_ptr<CSyncGroup> CSyncGroup::Get(int index)
{
    // The initializer runs once, even with concurrent first calls; later calls only index the
    // array, so an index keeps giving the same group.
    static const auto& groups = []() -> auto&
    {
        auto& all = Base::singleton<std::array<std::shared_ptr<CSyncGroup>, kSyncGroupCount>>::instance();
        std::ranges::generate(all, [] { return std::make_shared<CSyncGroup>(); });
        return all;
    }
    ();
    return index >= 0 && index < kSyncGroupCount ? groups[index] : nullptr;
}

void CSyncGroup::Join(CEngine& member)
{
    const CScopedLock lock(m_mtxGroup);
    // An emptied group may still carry the clock state and the pause wish of members that have
    // left.
    if (m_vMembers.empty())
    {
        m_pClock->Rebase();
        m_bShowsBeforePause = false;
    }
    m_vMembers.push_back(&member);
    member.SetClock(m_pClock);
}

void CSyncGroup::Leave(CEngine& member)
{
    const CScopedLock lock(m_mtxGroup);
    // The list holds plain pointers, so an engine must leave before it is destroyed.
    std::erase(m_vMembers, &member);
    member.SetClock(nullptr);
}

void CSyncGroup::Rebase()
{
    const CScopedLock lock(m_mtxGroup);
    for (const auto& member : Playing())
    {
        member->ExpectNewData();
    }
    m_pClock->Rebase();
}

void CSyncGroup::ShowBeforePause(bool shows)
{
    const CScopedLock lock(m_mtxGroup);
    m_bShowsBeforePause = shows;
}

void CSyncGroup::Pause()
{
    const CScopedLock lock(m_mtxGroup);
    // The wish serves one pause; the next goes back to lining the members up.
    const bool showsFirstNew = std::exchange(m_bShowsBeforePause, false);
    const Playbacks members = Playing();
    for (const auto& member : members)
    {
        member->HoldAsPause(showsFirstNew);
    }
    // The first new pictures are not waited for: our caller may be the one who is to deliver them.
    if (!showsFirstNew)
    {
        BringTo(members, [this](Direction direction) { return m_pClock->Front(direction); });
    }
}

void CSyncGroup::Resume()
{
    const CScopedLock lock(m_mtxGroup);
    for (const auto& member : Playing())
    {
        member->Resume();
    }
}

void CSyncGroup::Step()
{
    const CScopedLock lock(m_mtxGroup);
    const Playbacks members = Playing();
    for (const auto& member : members)
    {
        member->Hold(false);
    }
    // The step then ends with everybody held and nobody moved.
    if (std::ranges::any_of(members, &CPlayback::ExpectsNewData))
    {
        return;
    }

    std::vector<Position> positions;
    const Clock::time_point deadline = Clock::now() + kPatience;
    Playbacks ready;
    for (const auto& member : members)
    {
        // A member without a position by the deadline is left out of both the goal and the move.
        // BringTo sets a deadline of its own, so a step may spend two such waits.
        if (const std::optional<Position> position = member->AwaitPosition(deadline))
        {
            positions.push_back(*position);
            ready.push_back(member);
        }
    }
    BringTo(ready, [&](Direction direction) { return StepGoal(positions, direction); });
}

CSyncGroup::Playbacks CSyncGroup::Playing() const
{
    Playbacks playing;
    for (const CEngine* member : m_vMembers)
    {
        // The shared pointer keeps the playback alive through the command, even if its engine lets
        // go of it meanwhile.
        if (std::shared_ptr<CPlayback> playback = member->Playback())
        {
            playing.push_back(std::move(playback));
        }
    }
    return playing;
}

} // namespace FRAMIX
