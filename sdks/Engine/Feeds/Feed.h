#pragma once

#include "Engine/Session.h"

namespace Engine
{

using Clock = std::chrono::steady_clock;

/// A feed's answer: an event, or when to ask again. With neither, it waits for a call on the session.
struct Step
{
    std::optional<Event> event;
    std::optional<Clock::time_point> dueAt;
};

/// Where a session's stream comes from. The session's lock guards it.
class CFeed
{
public:
    virtual ~CFeed() = default;

    /// Never blocks. It is asked only when the delivery of the event before has returned, and not after Broken.
    virtual Step Next(Clock::time_point now) = 0;

    virtual SessionState State() const = 0;
    virtual std::optional<Connection> GetConnection() const { return std::nullopt; }
};

Event MakeEvent(EventKind kind, const Container::Frame& frame);
Event MakeEvent(EventKind kind, const Container::Head& head);
Event MakeBroken(const Status& failure);

/// The present time, with which live frames are stamped.
int64_t NowMs();

} // namespace Engine
