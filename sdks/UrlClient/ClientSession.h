#pragma once

#include "Engine/Session.h"
#include "Runtime/Mutex.h"
#include "UrlClient/Arguments.h"

#include <atomic>
#include <memory>

namespace UrlClient
{

/// What a play call for a recording is given.
struct RecordingCall
{
    const char* url = nullptr;
    Engine::Account account;
    std::string firstTime; ///< The two come in either order.
    std::string secondTime;
    std::optional<int> zoneMinutes; ///< Of times without one, and of the frames. The cameras' zone when not given.
    bool backward = false;
    bool keyFramesOnly = false;
    bool mayAwaitTurn = false; ///< With the later time first, the data waits for a change of mode.
};

/// The QV_STREAM_ type of an event that is a block. A new position is its head, for an SDK that has no mark.
std::optional<int32_t> DataTypeOf(const Engine::Event& event);

/// A client's session: it has one stream at a time, live or recorded, and may open another after a stop. An SDK derives
/// from it to turn the stream's events into its own callbacks. Any thread may make any call, also from a callback.
class CClientSession : public std::enable_shared_from_this<CClientSession>
{
public:
    explicit CClientSession(int32_t handle) : m_iHandle(handle) {}
    virtual ~CClientSession() = default;

    int32_t Handle() const { return m_iHandle; }

    Engine::Status SetTimeout(int seconds);

    /// For RTP over UDP, `minUdpPort` and `maxUdpPort` may confine the local ports.
    Engine::Status PlayLive(const char* url, const Engine::Account& account, uint16_t minUdpPort = 0,
                            uint16_t maxUdpPort = 0);
    Engine::Status PlayRecording(const RecordingCall& call);
    /// Also ends a connect. Succeeds without a stream too.
    Engine::Status Stop();

    /// A live camera's next key frame meets the request.
    Engine::Status RequestKeyFrame() const;

    Engine::Status Pause(bool paused) const;
    /// Data comes as fast as it is taken at any rate, so a rate is only checked.
    Engine::Status ChangeRate(double rate) const;
    /// Goes on at `from` and ends at `to`, with the changes of `request`. With both given they come in either order.
    Engine::Status Seek(std::string_view from, std::string_view to, Engine::SeekRequest request = {}) const;
    /// Sends the key frame of `time` and holds the stream, or with `drag` 0 ends that.
    Engine::Status Drag(int32_t drag, std::string_view time) const;

protected:
    struct Stream
    {
        std::shared_ptr<Engine::CSession> session; ///< Null while there is no stream.
        Engine::Url url;
        bool live = false;
    };

    /// On the stream's thread.
    virtual void Deliver(const Stream& stream, Engine::Event& event) = 0;
    /// Whether the caller has set a callback for blocks. Until then the stream waits.
    virtual bool TakesData() const = 0;

    /// To be called after a callback was set or cleared. After a clear it waits for a running one.
    Engine::Status CallbackChanged(bool cleared);

    Stream CurrentStream() const;
    /// WrongState without a stream.
    Engine::Status WithStream(const std::function<Engine::Status(Engine::CSession&)>& use) const;

private:
    Engine::Status Open(const Engine::Url& url, bool live,
                        const std::function<Engine::Status(Engine::CSession&)>& open);

    const int32_t m_iHandle;
    std::atomic<int> m_iTimeoutSeconds = 0; ///< Set and read by the calls, under no lock.
    mutable CMutex m_mtxStream{ELockRank::UrlStream};
    Stream m_stream QV_GUARDED_BY(m_mtxStream); ///< It is in place while it connects.
};

} // namespace UrlClient
