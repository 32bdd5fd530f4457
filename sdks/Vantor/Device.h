#pragma once

#include "quorvid/sdk/vantor.h"

#include "Engine/Callback.h"
#include "Engine/EntryPoint.h"
#include "Engine/Logins.h"
#include "Engine/Session.h"
#include "Runtime/Mutex.h"

/// What the entry points of the device SDK share.
namespace Vantor
{

using Engine::Error;
using Engine::Status;
using Arguments = std::initializer_list<Engine::Argument>;

enum class StreamKind
{
    Live,
    Playback,
    Download,
    Thumbnails,
};

/// What a handle stands for.
class CStream
{
public:
    /// For live streams and playbacks, whose blocks go to the callback of SetCallback.
    explicit CStream(StreamKind kind);

    /// For the others. `makeSink` is given the handle.
    CStream(StreamKind kind, const std::function<Engine::CSession::Sink(int32_t)>& makeSink);

    StreamKind Kind() const { return m_kind; }
    int32_t Handle() const { return m_iHandle; }
    Engine::CSession& Session() const { return *m_pSession; }

    /// Blocks flow when the stream is started and has somewhere to send them.
    void Start();
    void SetCallback(LNK_DEV_DataCallBack callback, void* user);

private:
    using DataCallback = Engine::CCallback<LNK_DEV_DataCallBack>;

    const StreamKind m_kind;
    const int32_t m_iHandle = Engine::NewHandle();
    const std::shared_ptr<DataCallback> m_pCallback = std::make_shared<DataCallback>();
    const std::shared_ptr<Engine::CSession> m_pSession;

    CMutex m_mtxFlow{ELockRank::VantorFlow};
    bool m_bStarted QV_GUARDED_BY(m_mtxFlow) = false;
    bool m_bHasReceiver QV_GUARDED_BY(m_mtxFlow);
};

struct Device
{
    Engine::CLogins logins;
    Engine::CHandleTable<CStream> streams;
};

Device& TheDevice();

// The frames of the entry points.

[[nodiscard]] LNK_DEV_BOOL Call(const char* name, Arguments arguments, const std::function<Status()>& body);

/// Runs `body` on the open stream of that kind.
[[nodiscard]] LNK_DEV_BOOL CallOnStream(const char* name, Arguments arguments, int32_t handle, StreamKind kind,
                                        const std::function<Status(CStream&)>& body);

/// Checks the login, lets `open` make and open a stream, and answers its handle. All but playbacks start at once.
int32_t OpenStream(const char* name, Arguments arguments, int32_t login,
                   const std::function<Status(std::shared_ptr<CStream>&)>& open);

[[nodiscard]] LNK_DEV_BOOL StopStream(const char* name, int32_t handle, StreamKind kind);

// The readers of the records.

/// Null when the caller's buffer is missing or too short.
template <typename Record>
const Record* RecordIn(const void* buffer, uint32_t size)
{
    return size >= sizeof(Record) ? static_cast<const Record*>(buffer) : nullptr;
}

std::string CameraName(const LNK_DEV_CAMERA& camera);
int ZoneOf(const LNK_DEV_ZONED_TIME& time);
std::optional<int64_t> ToTime(const LNK_DEV_ZONED_TIME& time);
std::optional<int64_t> ToTime(const LNK_DEV_TIME& time, int zoneMinutes);

} // namespace Vantor
