#pragma once

#include "Engine/Event.h"
#include "Engine/Requests.h"

#include "Container/Head.h"

#include <functional>
#include <memory>

namespace Engine
{

constexpr int kWholePercent = 100;

/// Where a session stands.
struct SessionState
{
    Container::Head head;
    int zoneMinutes = 0; ///< What its frames are stamped with.
    bool backward = false;
    bool ended = false;  ///< The last block's delivery has returned.
    Status failure;      ///< Why it broke, if it did.
    int64_t beginMs = 0; ///< The range, cut to the recording.
    int64_t endMs = 0;
    int64_t positionMs = 0; ///< How far the frames that were handed out have got.
    int percent = 0;        ///< Of the range, in the direction of play. 100 only when `ended`.
};

/// One stream of an SDK. It is made, opened once, and stopped; its events are pushed to a sink on a thread of its own,
/// or pulled with Read. Any thread may make any call, also from inside the sink. Only Stop and AwaitDelivery wait for
/// a delivery, which may be blocked for as long as a picture is paused.
class CSession
{
public:
    using Sink = std::function<void(Event& event)>;

    /// Without a sink the events are pulled. The sink lives as long as the session, which may be longer than its owner
    /// holds it, and a host may close its stream from inside it: let it share what it uses, and not own the session.
    /// Letting go of the session stops it.
    static std::shared_ptr<CSession> Create(Sink sink = {});

    virtual ~CSession() = default;

    // The opens block while they connect, and a Stop ends that at once. To connect in the background, Post them.
    // After a failure the session can be opened again.

    /// A camera of the folder, for an SDK that has checked the login itself. It loops at its own pace from its first
    /// frame, stamped with the present time in the cameras' zone.
    virtual Status OpenLive(const std::string& camera) = 0;
    virtual Status OpenLiveUrl(const LiveUrlRequest& request) = 0;
    virtual Status OpenRecording(const PlayRequest& request) = 0;

    /// The head, each picture as Data, and End.
    virtual Status OpenThumbnails(const ThumbnailRequest& request) = 0;

    /// A pushed stream waits until this is switched on, so switch it on when the host's callback is set and the handle
    /// is known. Switching it off holds the stream and loses nothing; then call AwaitDelivery.
    virtual void EnableData(bool enabled) = 0;

    /// Runs `task` on the session's thread, before any further event, whatever holds the stream and also without one.
    /// It counts as a delivery, and does not run after a Stop. For an SDK's messages.
    virtual void Post(std::function<void()> task) = 0;

    /// The next event of a session without a sink; nothing when none comes in time. After End and Broken they are
    /// answered again.
    virtual std::optional<Event> Read(std::chrono::milliseconds timeout) = 0;

    /// Returns when the delivery that is running has ended; at once from inside it.
    virtual void AwaitDelivery() = 0;

    /// Ends the session for good, and awaits the delivery. It never waits for the network.
    virtual void Stop() = 0;

    // For recordings; on any other session these are WrongState.

    /// Holds the data, or lets it go on. A needless call succeeds.
    virtual Status Pause(bool paused) = 0;

    /// Ends a pause and a drag, and works after the end too. The next event is NewPosition; several seeks before it
    /// share one. With nothing to play from there, End follows.
    virtual Status Seek(const SeekRequest& request) = 0;

    /// Moves the bounds and not the position.
    virtual Status SetRange(int64_t beginMs, int64_t endMs) = 0;

    /// At most so many bytes a second; 0 for no limit.
    virtual Status LimitRate(uint64_t bytesPerSecond) = 0;

    /// Holds the stream and sends the time's key frame as DragPicture, also while paused and after the end.
    virtual Status Drag(int64_t timeMs) = 0;
    virtual Status EndDrag() = 0;

    virtual SessionState State() const = 0;

    /// The TCP connection of a real camera, or the one that a test has named.
    virtual std::optional<Connection> GetConnection() const = 0;
};

} // namespace Engine
