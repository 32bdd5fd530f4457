/*
 * Gives the entry points of the device SDK their shared stream type, call frames and readers of
 * times. An entry point hands its work to Call, CallOnStream or OpenStream, which turn a Status
 * into the BOOL or the handle that the host sees. A stream's events go from its session to a sink
 * fixed at construction. Blocks flow once the stream is started and also has a receiver, two flags
 * kept under m_mtxFlow.
 */
#include "Vantor/Device.h"

#include "Base/Singleton.h"
#include "Base/StringUtil.h"
#include "Engine/Times.h"
#include "Runtime/Mutex.h"

namespace Vantor
{
namespace
{

constexpr int kMinutesPerHour = 60;

/// Nothing for an event that the data callback has no form for.
std::optional<uint32_t> BlockType(const Engine::Event& event)
{
    switch (event.kind)
    {
    // A new position goes out as a head block, like the start of a stream. A test block brings its
    // own type.
    case Engine::EventKind::Head:
    case Engine::EventKind::NewPosition:
        return LNK_DEV_BLOCK_HEAD;
    case Engine::EventKind::Data:
        return LNK_DEV_BLOCK_DATA;
    case Engine::EventKind::DragPicture:
        return LNK_DEV_BLOCK_DRAG;
    case Engine::EventKind::TestBlock:
        return event.type;
    default:
        return std::nullopt;
    }
}

} // namespace

// The sink copies the handle and shares the callback holder instead of pointing at the stream, so
// it does not depend on the stream's lifetime. Both members are declared before m_pSession and so
// are ready when the lambda copies them.
CStream::CStream(StreamKind kind)
    : m_kind(kind),
      m_pSession(Engine::CSession::Create([handle = m_iHandle, callback = m_pCallback](Engine::Event& event) {
          if (const auto type = BlockType(event))
          {
              (*callback)(handle, *type, event.bytes.data(), event.Size());
          }
      })),
      m_bHasReceiver(false)
{}

// The sink is the receiver, so Start alone lets blocks flow.
CStream::CStream(StreamKind kind, const std::function<Engine::CSession::Sink(int32_t)>& makeSink)
    : m_kind(kind), m_pSession(Engine::CSession::Create(makeSink(m_iHandle))), m_bHasReceiver(true)
{}

void CStream::Start()
{
    const CScopedLock lock(m_mtxFlow);
    m_bStarted = true;
    m_pSession->EnableData(m_bHasReceiver);
}

void CStream::SetCallback(LNK_DEV_DataCallBack callback, void* user)
{
    CUniqueLock lock(m_mtxFlow);
    m_bHasReceiver = callback != nullptr;
    // A clear leaves the old callback in the holder and only turns the flow off.
    if (m_bHasReceiver)
    {
        m_pCallback->Set(callback, user);
    }
    m_pSession->EnableData(m_bStarted && m_bHasReceiver);
    // The wait below must not hold the mutex: a running callback that calls SetCallback on this
    // stream would block on it while this thread waits for that callback.
    lock.unlock();

    // A block that is on its way still goes to the old callback, so none is lost.
    if (callback == nullptr)
    {
        m_pSession->AwaitDelivery();
    }
}

Device& TheDevice()
{
    return Base::singleton<Device>::instance();
}

LNK_DEV_BOOL Call(const char* name, Arguments arguments, const std::function<Status()>& body)
{
    return Engine::Call(name, arguments, body).Ok() ? 1 : 0;
}

LNK_DEV_BOOL CallOnStream(const char* name, Arguments arguments, int32_t handle, StreamKind kind,
                          const std::function<Status(CStream&)>& body)
{
    return Call(name, arguments, [&] {
        // A handle of another kind is refused like an unknown one. The shared pointer keeps the
        // stream alive during `body`, even if another thread removes the handle.
        const auto stream = TheDevice().streams.Find(handle);
        return stream && stream->Kind() == kind ? body(*stream) : Error::BadHandle;
    });
}

int32_t OpenStream(const char* name, Arguments arguments, int32_t login,
                   const std::function<Status(std::shared_ptr<CStream>&)>& open)
{
    int32_t handle = LNK_DEV_INVALID_HANDLE;
    // The handle tells the caller, and a failure is the thread's last one.
    static_cast<void>(Call(name, arguments, [&] {
        std::shared_ptr<CStream> stream;
        Status status = TheDevice().logins.Check(login);
        status = status.Ok() ? open(stream) : status;
        if (status.Ok())
        {
            // Added before Start, so a callback for the first data can already use the handle. A
            // playback waits for LNK_DEV_PLAYSTART instead.
            handle = TheDevice().streams.Add(stream, stream->Handle());
            if (stream->Kind() != StreamKind::Playback)
            {
                stream->Start();
            }
        }
        return status;
    }));
    return handle;
}

LNK_DEV_BOOL StopStream(const char* name, int32_t handle, StreamKind kind)
{
    return CallOnStream(name, {}, handle, kind, [&](CStream& stream) {
        stream.Session().Stop();
        // When two threads stop the same stream, the one that removes it second gets BadHandle.
        return TheDevice().streams.Remove(handle) ? Error::None : Error::BadHandle;
    });
}

std::string CameraName(const LNK_DEV_CAMERA& camera)
{
    // An empty ID falls back to the channel in decimal, so channel 33 becomes "33".
    return camera.byID[0] != 0 ? Base::BoundedText(camera.byID) : std::to_string(camera.dwChannel);
}

int ZoneOf(const LNK_DEV_ZONED_TIME& time)
{
    // Hours and minutes are added as they stand, so 5 and 30 give 330, while -3 and -30 give -210.
    // Without the ISO 8601 flag the offset is 0.
    return time.byISO8601 != 0 ? time.cTimeDifferenceH * kMinutesPerHour + time.cTimeDifferenceM : 0;
}

std::optional<int64_t> ToTime(const LNK_DEV_ZONED_TIME& time)
{
    return Engine::ToTime(
        {time.wYear, time.byMonth, time.byDay, time.byHour, time.byMinute, time.bySecond, time.wMilliSec},
        ZoneOf(time));
}

std::optional<int64_t> ToTime(const LNK_DEV_TIME& time, int zoneMinutes)
{
    return Engine::ToTime({time.wYear, time.byMonth, time.byDay, time.byHour, time.byMinute, time.bySecond},
                          zoneMinutes);
}

} // namespace Vantor
