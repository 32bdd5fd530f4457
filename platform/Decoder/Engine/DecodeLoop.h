#pragma once

#include "Decoder/Engine/Pipeline.h"
#include "Decoder/Engine/VideoDecoder.h"
#include "Runtime/Mutex.h"

#include <set>

namespace FRAMIX
{

/// Takes a pipeline's frames, and gives it their pictures in the order of play. It is the body of one thread.
///
/// It keeps the GOP in hand, and decodes no frame before a picture that needs it is wanted. That is all it takes to
/// skip whole GOPs, to play one backward in passes, and to go on in the middle of one after the codec has been drained.
class CDecodeLoop
{
public:
    explicit CDecodeLoop(Pipeline& pipeline);

    /// Returns when the pipeline stops.
    void Run();

private:
    /// What the callers had asked for when the present item was taken, or a clear or a turn was followed.
    struct Orders
    {
        uint64_t clears = 0;
        uint64_t turns = 0;
        Direction direction = Direction::Forward;
        StartGate gate;
        PlaySettings settings;
        bool isDragging = false;
        bool isBehind = false; ///< Of a live stream: input is piling up.
    };

    struct Gop
    {
        std::vector<CodedFramePtr> frames;
        Container::TimeSpan times;
        size_t bytes = 0;
        size_t sent = 0;               ///< So many of its frames are in the codec.
        std::optional<int64_t> doneMs; ///< Its pictures up to this time have been given out.
        bool isOpen = false;           ///< More frames may join it.
        bool hasFailed = false;

        bool HasKeyFrame() const { return !frames.empty() && frames.front()->IsKey(); }
    };

    std::optional<InputItem> TakeItem();
    Orders OrdersNow() const QV_REQUIRES(m_pipeline.mutex);
    void Follow(const Orders& orders);

    void Handle(const CodedFramePtr& frame);
    void Handle(const FlushMark& mark);
    void Handle(const EndMark& mark);
    void Handle(const PictureRequest& request);
    void Handle(const KeyFrameRequest& request);

    void BeginGop(const CodedFramePtr& keyFrame);
    void AddToGop(const CodedFramePtr& frame);
    void FinishGop();
    void LimitGop();
    void KeepUpWithLive();
    /// What the codec decodes from a GOP's first frame on, which sets how many frame threads it takes.
    enum class Task
    {
        Play, ///< The GOP in the order of play.
        Part, ///< What a host waits for as a whole: the way to a seek's picture, a backward pass, a picture alone.
    };
    /// Of a recording: drains the codec and opens it anew with the frame threads of `task`, unless it has them.
    void UseThreadsFor(Task task);

    void PlayForward();
    void PlayBackward();
    Container::TimeSpan TakeUnplayedBackward();
    /// One pass: the newest pictures of `part` that fit the cache, in rising order, at the window's size where only a
    /// window takes them.
    std::deque<DecodedPicture> DecodeNewest(Container::TimeSpan part);
    bool MayBeInLaterGop(int64_t requestedMs, const CodedFrame& nextKeyFrame) const;
    void ShowRequested();
    void ShowAlone(int64_t timeMs, bool isUrgent);
    void DecodePart(Container::TimeSpan part, const CVideoDecoder::Sink& sink);
    void Drain();

    bool IsBackward() const;
    bool IsWanted(const CodedFrame& frame) const;
    /// Before a start time, in the direction of play.
    bool IsHidden(const CodedFrame& frame, Direction direction) const;
    CVideoDecoder::Use PictureUse() const;

    void Deliver(DecodedPicture picture);
    bool IsStillWanted() const;
    void ReportFailure();

    void Enqueue(DecodedPicture picture) QV_REQUIRES(m_pipeline.mutex);
    /// Waits, giving back the pipeline's lock that `lock` holds, until the output holds no more than `maxQueued`.
    /// False if the work has become void meanwhile.
    [[nodiscard]] bool AwaitRoom(CUniqueLock& lock, size_t maxQueued) QV_REQUIRES(m_pipeline.mutex);
    /// Whether a stop, a clear or a turn has come since the present item was taken.
    bool IsVoid() const QV_REQUIRES(m_pipeline.mutex);

    Pipeline& m_pipeline;
    CVideoDecoder m_decoder;
    const CVideoDecoder::Sink m_deliver;
    const int m_iPlayThreads; ///< Of a recording, or of a live stream that has fallen behind.
    const int m_iPartThreads; ///< Of a recording, for `Task::Part`.

    Orders m_orders;
    Gop m_gop;
    std::optional<int64_t> m_requestedMs;
    bool m_bKeyFrameRequested = false;
    int m_iLateKeyFrames = 0; ///< In a row.

    std::set<int64_t> m_setPlayedBackward; ///< The latest frames' times. One that comes again is not shown again.
    size_t m_uPassSize = 0;                ///< How many pictures of the present size one backward pass keeps.
};

} // namespace FRAMIX
