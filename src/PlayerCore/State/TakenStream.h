#pragma once

#include "Common/Guarded.h"

#include <cstdint>
#include <utility>

namespace QuorvidPluginManager
{

/// The recorded stream that is being taken from the source, as the operations, the intake, the flow control and the
/// status hub share it.
struct TakenStream
{
    int id = 0;              ///< Counts the takes: a callback of another number is of a stream that was replaced.
    int64_t startSecond = 0; ///< Where it is to begin, in seconds; 0 once its first key frame has been measured.
    bool endHandled = false; ///< Its end has been handled.
    /// The next head clears the buffers. While false, it is swallowed: the decoder goes on with the head that it has.
    bool clearsAtHead = true;
};

/// The one owner of the taken stream. Each call is one step under the record's lock, which calls out to nothing; a
/// caller that must act outside it acts on what the step answered.
class CTakenStream
{
public:
    TakenStream Now() const { return m_stream.Load(); }
    int Id() const { return m_stream.Get(&TakenStream::id); }
    int64_t StartSecond() const { return m_stream.Get(&TakenStream::startSecond); }
    bool IsEndHandled() const { return m_stream.Get(&TakenStream::endHandled); }

    /// A new take begins; answers its number.
    int BeginTake()
    {
        return m_stream.Update([](TakenStream& stream) { return ++stream.id; });
    }
    /// The take of `id` is the present one; answers whether that changed the number.
    bool TakeOver(int id)
    {
        return m_stream.Update([id](TakenStream& stream) { return std::exchange(stream.id, id) != id; });
    }

    void SetStart(int64_t second) { m_stream.Set(&TakenStream::startSecond, second); }
    /// Answers the start that was there, for PutBackStart.
    int64_t MoveStart(int64_t second)
    {
        return m_stream.Update([second](TakenStream& stream) { return std::exchange(stream.startSecond, second); });
    }
    /// A move that the source refused: the start is as it was, unless something since has changed or used it.
    void PutBackStart(int64_t moved, int64_t before)
    {
        m_stream.Update([=](TakenStream& stream) {
            if (stream.startSecond == moved)
            {
                stream.startSecond = before;
            }
        });
    }
    /// The first key frame measures the start, once: answers it, and 0 from then on.
    int64_t TakeStart()
    {
        return m_stream.Update([](TakenStream& stream) { return std::exchange(stream.startSecond, 0); });
    }

    /// Answers whether the end is this caller's to handle: only the first since the stream began is.
    bool HandleEnd()
    {
        return m_stream.Update([](TakenStream& stream) { return !std::exchange(stream.endHandled, true); });
    }
    void SetEndHandled(bool handled) { m_stream.Set(&TakenStream::endHandled, handled); }

    /// A head comes: answers whether it clears, and the head after it clears again.
    bool TakeHead()
    {
        return m_stream.Update([](TakenStream& stream) { return std::exchange(stream.clearsAtHead, true); });
    }
    /// Answers what was set, for a caller that puts it back.
    bool SetClearsAtHead(bool clears)
    {
        return m_stream.Update([clears](TakenStream& stream) { return std::exchange(stream.clearsAtHead, clears); });
    }

private:
    Guarded<TakenStream> m_stream;
};

} // namespace QuorvidPluginManager
