#pragma once

#include "Common/RealStreamObserver.h"
#include "Common/StreamDataCallback.h"
#include "Support/Files.h"

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Test
{

using Events = std::vector<std::string>;

std::string Failed(int code);
std::string Message(int code);

/// Stands in for a player. It writes down what a source tells it as words: "started", Failed(code), Message(code),
/// "stopped", "head", "data" (once for a run of blocks), "end", "picture", and "type N" for any other block.
class CRecorder final : public PreviewLogical::CRealStreamObserver, public PlaybackLogical::CStreamDataCallback
{
public:
    /// Runs inside each call, after it has been written down. Set it before the start.
    std::function<void(const std::string& event)> onEvent;

    Events Seen() const;
    int Count(const std::string& event) const;
    [[nodiscard]] bool WaitFor(const std::string& event, int times = 1) const;

    /// The last head and the data after it.
    Bytes Stream() const;
    int Blocks() const;
    /// The pictures, and the key frames of a drag.
    std::vector<Bytes> Pictures() const;
    /// Those of all calls of a recorded source.
    std::set<int> StreamIds() const;

private:
    using Kind = PlaybackLogical::TakeStreamSourceKind;

    void OnStreamData(const uint8_t* data, uint32_t length, int dataType) override;
    void OnStreamMsg(const RealStreamMsg& message) override;
    void StreamData(Kind, int dataType, const uint8_t* data, uint32_t length, bool, int streamId) override;
    void StreamMsg(PlaybackLogical::StreamMsgKind, int code, const void* param1, const void*, const void*, const void*,
                   int streamId) override;
    int PictureData(Kind, int dataType, const uint8_t* data, uint32_t length) override;
    void StreamStatus(PlaybackLogical::SourceStatus status, int errorCode, int streamId) override;

    std::string Keep(int dataType, const uint8_t* data, uint32_t length);
    void NoteStreamId(int streamId);
    void Note(const std::string& event);

    mutable std::mutex m_mtxSeen; ///< Guards all below.
    Events m_vEvents;
    Bytes m_vStream;
    int m_iBlocks = 0;
    std::vector<Bytes> m_vPictures;
    std::set<int> m_setStreamIds;
};

} // namespace Test
