#include "Sources/Recorder.h"

#include "Base/StringUtil.h"
#include "Support/Wait.h"
#include "quorvid/sdk/vantor.h"
#include "quorvid/types.h"

#include <algorithm>

namespace Test
{

std::string Failed(int code)
{
    return Base::Format("failed 0x%08x", code);
}

std::string Message(int code)
{
    return Base::Format("message 0x%08x", code);
}

Events CRecorder::Seen() const
{
    const std::scoped_lock lock(m_mtxSeen);
    return m_vEvents;
}

int CRecorder::Count(const std::string& event) const
{
    return static_cast<int>(std::ranges::count(Seen(), event));
}

bool CRecorder::WaitFor(const std::string& event, int times) const
{
    return WaitUntil([&] { return Count(event) >= times; });
}

Bytes CRecorder::Stream() const
{
    const std::scoped_lock lock(m_mtxSeen);
    return m_vStream;
}

int CRecorder::Blocks() const
{
    const std::scoped_lock lock(m_mtxSeen);
    return m_iBlocks;
}

std::vector<Bytes> CRecorder::Pictures() const
{
    const std::scoped_lock lock(m_mtxSeen);
    return m_vPictures;
}

std::set<int> CRecorder::StreamIds() const
{
    const std::scoped_lock lock(m_mtxSeen);
    return m_setStreamIds;
}

void CRecorder::OnStreamData(const uint8_t* data, uint32_t length, int dataType)
{
    Note(Keep(dataType, data, length));
}

void CRecorder::OnStreamMsg(const RealStreamMsg& message)
{
    switch (message.iMsgType)
    {
    case RealStreamMsgType::Connected:
        return Note("started");
    case RealStreamMsgType::ConnectFailed:
        return Note(Failed(message.stError.second));
    case RealStreamMsgType::Stopped:
        return Note("stopped");
    default:
        return Note(Message(message.stError.first));
    }
}

void CRecorder::StreamData(Kind, int dataType, const uint8_t* data, uint32_t length, bool, int streamId)
{
    NoteStreamId(streamId);
    OnStreamData(data, length, dataType);
}

void CRecorder::StreamMsg(PlaybackLogical::StreamMsgKind, int code, const void* param1, const void*, const void*,
                          const void*, int streamId)
{
    NoteStreamId(streamId);
    Note(param1 != nullptr ? Message(code) : "a message that the player drops");
}

int CRecorder::PictureData(Kind, int dataType, const uint8_t* data, uint32_t length)
{
    Note(Keep(dataType == QV_STREAM_DATA ? LNK_DEV_BLOCK_DRAG : dataType, data, length));
    return 0;
}

void CRecorder::StreamStatus(PlaybackLogical::SourceStatus status, int errorCode, int streamId)
{
    using enum PlaybackLogical::SourceStatus;
    NoteStreamId(streamId);
    Note(status == Started ? "started" : (status == ConvertFailed ? "conversion " : "") + Test::Failed(errorCode));
}

std::string CRecorder::Keep(int dataType, const uint8_t* data, uint32_t length)
{
    const std::scoped_lock lock(m_mtxSeen);
    switch (dataType)
    {
    case QV_STREAM_HEAD:
        m_vStream.assign(data, data + length);
        return length == QV_STREAM_HEAD_SIZE ? "head" : "a head of the wrong size";
    case QV_STREAM_DATA:
        m_vStream.insert(m_vStream.end(), data, data + length);
        ++m_iBlocks;
        return length > 0 ? "data" : "an empty block";
    case LNK_DEV_BLOCK_DRAG:
        m_vPictures.emplace_back(data, data + length);
        return "picture";
    case QV_STREAM_PLAYBACK_FINISH:
        return "end";
    default:
        return "type " + std::to_string(dataType);
    }
}

void CRecorder::NoteStreamId(int streamId)
{
    const std::scoped_lock lock(m_mtxSeen);
    m_setStreamIds.insert(streamId);
}

void CRecorder::Note(const std::string& event)
{
    {
        const std::scoped_lock lock(m_mtxSeen);
        if (event != "data" || m_vEvents.empty() || m_vEvents.back() != event)
        {
            m_vEvents.push_back(event);
        }
    }
    if (onEvent)
    {
        onEvent(event);
    }
}

} // namespace Test
