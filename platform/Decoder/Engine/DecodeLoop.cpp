#include "Decoder/Engine/DecodeLoop.h"

#include "Decoder/Codes.h"
#include "Decoder/Probe.h"
#include "Decoder/Render/Painter.h"
#include "Decoder/Render/Screen.h"
#include "Runtime/Mutex.h"

#include <ranges>
#include <thread>
#include <utility>

namespace FRAMIX
{
namespace
{

using Container::TimeSpan;

constexpr int kUsualThreads = 4;
constexpr int kMaxThreads = 16;
/// A part of a GOP decoded at once is what a host that seeks or steps waits for. So many frame threads decode a 1080p
/// GOP in three fifths of the time that 4 take; more gain little, and each holds some 7 MiB.
constexpr int kPartThreads = 8;

constexpr size_t kLiveLookAhead = 2;
/// A live stream whose input lags by so much at so many key frames in a row gets frame threads.
constexpr int64_t kLiveBacklogMs = 1000;
constexpr int kLateKeyFramesForThreads = 3;

/// The frames of a GOP are kept up to these sizes. A live stream rarely needs them again.
constexpr size_t kMaxLiveGopBytes = 2 << 20;
constexpr size_t kMaxRecordedGopBytes = 128 << 20;

/// One backward pass keeps a 1080p GOP of two seconds. The next begins when half of it has been shown.
constexpr size_t kPassBytes = 160 << 20;
constexpr size_t kMinPassSize = 4;
constexpr size_t kMaxPassSize = 100;
/// Several long GOPs: what a source may send again when it is taken anew.
constexpr size_t kMaxRememberedFrames = 4096;

int ThreadCount(int asked)
{
    const int usual = std::min(kUsualThreads, static_cast<int>(std::thread::hardware_concurrency()));
    return std::clamp(asked > 0 ? asked : usual, 1, kMaxThreads);
}

int PartThreadCount(int playThreads)
{
    return std::max(playThreads, std::min(kPartThreads, static_cast<int>(std::thread::hardware_concurrency())));
}

size_t PassSize(const Picture& picture)
{
    const size_t bytes = static_cast<size_t>(picture.width) * picture.height * 3 / 2;
    return std::clamp(kPassBytes / bytes, kMinPassSize, kMaxPassSize);
}

/// How many frames must be decoded to reach the last that is wanted.
template <typename Predicate>
size_t CountThroughLast(const std::vector<CodedFramePtr>& frames, Predicate isWanted)
{
    const auto last = std::find_if(frames.rbegin(), frames.rend(), [&](const auto& frame) { return isWanted(*frame); });
    return static_cast<size_t>(frames.rend() - last);
}

using SharedGop = std::shared_ptr<const std::vector<CodedFramePtr>>;

/// The picture of the frame at `timeMs`, decoded anew from the GOP's first frame on a codec of its own.
std::optional<Picture> DecodeAgain(const std::vector<CodedFramePtr>& gop, int64_t timeMs)
{
    CVideoDecoder decoder;
    std::optional<Picture> found;
    const CVideoDecoder::Sink keep = [&](DecodedPicture decoded) {
        if (decoded.picture.timeMs == timeMs)
        {
            found = std::move(decoded.picture);
        }
    };
    for (const CodedFramePtr& frame : gop)
    {
        const bool isIt = frame->timeMs == timeMs;
        decoder.Decode(frame, isIt ? CVideoDecoder::Use::Picture : CVideoDecoder::Use::Reference, keep);
        if (isIt)
        {
            break;
        }
    }
    decoder.Drain(keep);
    return found;
}

/// Makes the picture as small as the window that alone shows it, and remembers how to decode it again.
void Reduce(Picture& picture, Size window, const SharedGop& gop)
{
    if (picture.watermark || window.width <= 0 || window.height <= 0 ||
        int64_t{window.width} * window.height >= int64_t{picture.width} * picture.height)
    {
        return;
    }
    Picture smaller = Scaled(picture, window);
    smaller.reduction = std::make_shared<const Reduction>(
        Reduction{.width = picture.width, .height = picture.height, .decodeAgain = [gop, timeMs = picture.timeMs] {
                      return DecodeAgain(*gop, timeMs);
                  }});
    picture = std::move(smaller);
}

} // namespace

CDecodeLoop::CDecodeLoop(Pipeline& pipeline)
    : m_pipeline(pipeline), m_deliver([this](DecodedPicture picture) { Deliver(std::move(picture)); }),
      m_iPlayThreads(ThreadCount(pipeline.setup.decodeThreads)), m_iPartThreads(PartThreadCount(m_iPlayThreads))
{
    // Each frame thread delays the picture by a frame.
    m_decoder.SetThreads(pipeline.IsLive() ? 1 : m_iPlayThreads);
}

void CDecodeLoop::Run()
{
    while (const std::optional<InputItem> item = TakeItem())
    {
        std::visit([this](const auto& content) { Handle(content); }, *item);
        ReportFailure();
    }
}

std::optional<InputItem> CDecodeLoop::TakeItem()
{
    CUniqueLock lock(m_pipeline.mutex);
    // A clear or a turn is followed as soon as it comes: the codec forgets what it holds while the source is asked for
    // the new data, not once that has come.
    for (;;)
    {
        m_pipeline.isDecoding = false;
        m_pipeline.decoderMayGo.wait(
            lock, [&]() QV_REQUIRES(m_pipeline.mutex) { return !m_pipeline.input.IsEmpty() || IsVoid(); });
        if (m_pipeline.isStopping)
        {
            return std::nullopt;
        }
        m_pipeline.isDecoding = true;
        const Orders orders = OrdersNow();
        std::optional<InputItem> item;
        if (!m_pipeline.input.IsEmpty())
        {
            item = m_pipeline.input.Pop();
        }
        lock.unlock();

        if (item)
        {
            m_pipeline.inputMayGo.notify_all();
        }
        Follow(orders);
        if (item)
        {
            return item;
        }
        lock.lock();
    }
}

CDecodeLoop::Orders CDecodeLoop::OrdersNow() const
{
    return {.clears = m_pipeline.clears,
            .turns = m_pipeline.turns,
            .direction = m_pipeline.direction,
            .gate = m_pipeline.gate,
            .settings = m_pipeline.settings,
            .isDragging = m_pipeline.isDragging,
            .isBehind =
                m_pipeline.IsLive() && !m_pipeline.hold.IsHeld() && m_pipeline.input.BacklogMs() > kLiveBacklogMs};
}

void CDecodeLoop::Follow(const Orders& orders)
{
    const Orders before = std::exchange(m_orders, orders);
    if (orders.clears == before.clears && orders.turns == before.turns)
    {
        return;
    }
    if (before.direction == Direction::Backward && orders.direction == Direction::Forward)
    {
        m_decoder.Close(); // It would keep the buffers of a whole pass.
    }
    m_decoder.Discard();
    m_gop.sent = 0;
    m_gop.doneMs.reset();
    m_gop.isOpen = m_gop.isOpen && m_gop.HasKeyFrame() && orders.clears == before.clears;
    m_setPlayedBackward.clear();
    if (orders.clears != before.clears)
    {
        m_requestedMs.reset();
        m_bKeyFrameRequested = false;
    }
}

void CDecodeLoop::Handle(const CodedFramePtr& frame)
{
    if (frame->IsKey())
    {
        BeginGop(frame);
    }
    else if (m_gop.isOpen)
    {
        AddToGop(frame);
    }
    if (m_gop.isOpen && !m_requestedMs && !IsBackward())
    {
        PlayForward();
    }
    LimitGop();
}

void CDecodeLoop::Handle(const FlushMark& /*mark*/)
{
    if (m_gop.isOpen && m_requestedMs)
    {
        ShowRequested();
        m_gop.isOpen = false;
    }
    else if (IsBackward())
    {
        FinishGop();
    }
    Drain();
}

void CDecodeLoop::Handle(const EndMark& mark)
{
    Handle(FlushMark{});

    const CScopedLock lock(m_pipeline.mutex);
    if (m_pipeline.clears == m_orders.clears)
    {
        m_pipeline.output.emplace_back(mark);
        m_pipeline.wakeup.Ring();
    }
}

void CDecodeLoop::Handle(const PictureRequest& request)
{
    Handle(FlushMark{});
    m_gop.isOpen = false;
    m_requestedMs = request.timeMs;
    if (request.fromLastGop && m_gop.HasKeyFrame())
    {
        ShowRequested();
    }
}

void CDecodeLoop::Handle(const KeyFrameRequest& /*request*/)
{
    m_requestedMs.reset();
    m_bKeyFrameRequested = true;
}

void CDecodeLoop::BeginGop(const CodedFramePtr& keyFrame)
{
    const bool followsKeyFrame = m_gop.isOpen && m_gop.frames.size() == 1 && m_gop.HasKeyFrame();
    if (m_gop.isOpen && m_requestedMs && !MayBeInLaterGop(*m_requestedMs, *keyFrame))
    {
        ShowRequested();
        m_gop.isOpen = !m_orders.isDragging;
    }
    if (!m_requestedMs)
    {
        FinishGop();
    }
    if (m_gop.sent < m_gop.frames.size())
    {
        Drain(); // The frames that lead an open GOP would refer to what the codec has not seen.
    }
    KeepUpWithLive();
    m_gop = {.isOpen = true};
    AddToGop(keyFrame);

    // Where only key frames are played, one that waited in the codec for the next would come seconds late.
    const bool isUrgent = std::exchange(m_bKeyFrameRequested, false) || m_orders.isDragging;
    const bool standsAlone = !IsBackward() && (followsKeyFrame || m_orders.settings.keyFramesOnly);
    if (!m_requestedMs && (isUrgent || (standsAlone && IsWanted(*keyFrame))))
    {
        ShowAlone(keyFrame->timeMs, isUrgent);
    }
}

void CDecodeLoop::AddToGop(const CodedFramePtr& frame)
{
    m_gop.frames.push_back(frame);
    m_gop.times.Add(frame->timeMs);
    m_gop.bytes += frame->data.size();
}

void CDecodeLoop::FinishGop()
{
    if (!std::exchange(m_gop.isOpen, false))
    {
        return;
    }
    if (IsBackward())
    {
        PlayBackward();
    }
    else
    {
        PlayForward();
    }
}

void CDecodeLoop::LimitGop()
{
    if (!m_gop.isOpen || m_gop.bytes <= (m_pipeline.IsLive() ? kMaxLiveGopBytes : kMaxRecordedGopBytes))
    {
        return;
    }
    if (m_gop.sent == m_gop.frames.size())
    {
        m_gop.frames.clear();
        m_gop.bytes = 0;
        m_gop.sent = 0;
        return;
    }
    Handle(FlushMark{});
    m_gop.isOpen = false;
}

void CDecodeLoop::KeepUpWithLive()
{
    if (m_iLateKeyFrames == kLateKeyFramesForThreads)
    {
        return;
    }
    m_iLateKeyFrames = m_orders.isBehind ? m_iLateKeyFrames + 1 : 0;
    if (m_iLateKeyFrames == kLateKeyFramesForThreads)
    {
        Drain();
        m_decoder.Close();
        m_decoder.SetThreads(m_iPlayThreads);
    }
}

void CDecodeLoop::UseThreadsFor(Task task)
{
    const int count = task == Task::Part ? m_iPartThreads : m_iPlayThreads;
    if (m_pipeline.IsLive() || m_decoder.Threads() == count)
    {
        return;
    }
    Drain();
    m_decoder.Reopen(count);
}

void CDecodeLoop::PlayForward()
{
    const size_t count = CountThroughLast(m_gop.frames, [&](const CodedFrame& frame) { return IsWanted(frame); });
    if (m_gop.sent == 0 && count > 0)
    {
        // Frames hidden before the first that is wanted are the way to a seek's picture. A seek to a key frame keeps
        // the part's threads too: a host that scrubs would otherwise wait for the codec to be opened anew at every
        // other seek.
        const bool isSeeks = m_orders.gate.fromMs || IsHidden(*m_gop.frames.front(), Direction::Forward);
        UseThreadsFor(isSeeks ? Task::Part : Task::Play);
    }
    for (; m_gop.sent < count && IsStillWanted(); ++m_gop.sent)
    {
        const CodedFramePtr& frame = m_gop.frames[m_gop.sent];
        m_decoder.Decode(frame, IsWanted(*frame) ? PictureUse() : CVideoDecoder::Use::Reference, m_deliver);
    }
}

void CDecodeLoop::PlayBackward()
{
    TimeSpan rest = TakeUnplayedBackward();
    while (!rest.IsEmpty())
    {
        if (CUniqueLock lock(m_pipeline.mutex); !AwaitRoom(lock, m_uPassSize / 2))
        {
            return;
        }
        std::deque<DecodedPicture> newest = DecodeNewest(rest);
        rest.endMs = newest.empty() ? rest.beginMs - 1 : newest.front().picture.timeMs - 1;

        const CScopedLock lock(m_pipeline.mutex);
        for (DecodedPicture& picture : newest | std::views::reverse)
        {
            Enqueue(std::move(picture));
        }
    }
}

TimeSpan CDecodeLoop::TakeUnplayedBackward()
{
    TimeSpan unplayed;
    for (const CodedFramePtr& frame : m_gop.frames)
    {
        if (m_setPlayedBackward.insert(frame->timeMs).second && IsWanted(*frame))
        {
            unplayed.Add(frame->timeMs);
        }
    }
    while (m_setPlayedBackward.size() > kMaxRememberedFrames)
    {
        m_setPlayedBackward.erase(std::prev(m_setPlayedBackward.end()));
    }
    return unplayed;
}

std::deque<DecodedPicture> CDecodeLoop::DecodeNewest(TimeSpan part)
{
    // A pass keeps many pictures, which a window of its own needs only at its size.
    const std::optional<Size> window =
        m_pipeline.audience.TakesPictures() ? std::nullopt : m_pipeline.screen.SoleWindowSize();
    const SharedGop gop = window ? std::make_shared<const std::vector<CodedFramePtr>>(m_gop.frames) : nullptr;
    std::deque<DecodedPicture> newest;
    DecodePart(part, [&](DecodedPicture decoded) {
        if (window)
        {
            Reduce(decoded.picture, *window, gop);
        }
        m_uPassSize = PassSize(decoded.picture);
        newest.push_back(std::move(decoded));
        while (newest.size() > m_uPassSize)
        {
            newest.pop_front();
        }
    });
    return newest;
}

bool CDecodeLoop::MayBeInLaterGop(int64_t requestedMs, const CodedFrame& nextKeyFrame) const
{
    return IsBackward() ? m_gop.times.beginMs > requestedMs : nextKeyFrame.timeMs <= requestedMs;
}

void CDecodeLoop::ShowRequested()
{
    int64_t bestMs = m_gop.times.beginMs;
    for (const CodedFramePtr& frame : m_gop.frames)
    {
        if (frame->timeMs <= *m_requestedMs)
        {
            bestMs = std::max(bestMs, frame->timeMs);
        }
    }
    m_requestedMs.reset();
    ShowAlone(bestMs, true);
}

void CDecodeLoop::ShowAlone(int64_t timeMs, bool isUrgent)
{
    DecodePart({timeMs, timeMs}, [&](DecodedPicture picture) {
        picture.isUrgent = isUrgent;
        Deliver(std::move(picture));
    });
    m_gop.doneMs = timeMs;
}

void CDecodeLoop::DecodePart(TimeSpan part, const CVideoDecoder::Sink& sink)
{
    Drain();
    const auto isInPart = [&](const CodedFrame& frame) { return part.Holds(frame.timeMs); };
    const size_t count = CountThroughLast(m_gop.frames, isInPart);
    if (count > 1)
    {
        UseThreadsFor(Task::Part);
    }
    const CVideoDecoder::Use use = part.beginMs == part.endMs ? CVideoDecoder::Use::Picture : PictureUse();
    for (size_t index = 0; index < count && IsStillWanted(); ++index)
    {
        const CodedFramePtr& frame = m_gop.frames[index];
        m_decoder.Decode(frame, isInPart(*frame) ? use : CVideoDecoder::Use::Reference, sink);
    }
    m_decoder.Drain(sink);
}

void CDecodeLoop::Drain()
{
    m_decoder.Drain(m_deliver);
    for (const CodedFramePtr& frame : m_gop.frames | std::views::take(std::exchange(m_gop.sent, 0)))
    {
        m_gop.doneMs = std::max(m_gop.doneMs.value_or(frame->timeMs), frame->timeMs);
    }
    m_gop.isOpen = m_gop.isOpen && m_gop.HasKeyFrame();
}

bool CDecodeLoop::IsBackward() const
{
    return m_orders.direction == Direction::Backward && !m_orders.isDragging;
}

bool CDecodeLoop::IsWanted(const CodedFrame& frame) const
{
    const Direction direction = IsBackward() ? Direction::Backward : Direction::Forward;
    const bool isDone = m_gop.doneMs && Beyond(frame.timeMs, *m_gop.doneMs, direction) <= 0;
    return !isDone && !IsHidden(frame, direction) && (frame.IsKey() || !m_orders.settings.keyFramesOnly);
}

bool CDecodeLoop::IsHidden(const CodedFrame& frame, Direction direction) const
{
    return !m_orders.isDragging && m_orders.gate.Hides(frame.timeMs, direction);
}

CVideoDecoder::Use CDecodeLoop::PictureUse() const
{
    return m_orders.settings.skipsBFrames ? CVideoDecoder::Use::PictureUnlessB : CVideoDecoder::Use::Picture;
}

void CDecodeLoop::Deliver(DecodedPicture picture)
{
    const size_t lookAhead = m_pipeline.IsLive() ? kLiveLookAhead : m_orders.settings.lookAhead;
    Probe(kQuorvidPictureDecoded, picture.picture.timeMs);
    CUniqueLock lock(m_pipeline.mutex);
    // A picture whose work has become void meanwhile is dropped by the enqueue.
    static_cast<void>(AwaitRoom(lock, lookAhead - 1));
    Enqueue(std::move(picture));
}

void CDecodeLoop::Enqueue(DecodedPicture picture)
{
    if (IsVoid())
    {
        return;
    }
    picture.isUrgent |= m_orders.isDragging;
    picture.isSparse = m_orders.settings.keyFramesOnly || m_orders.settings.skipsBFrames;
    m_pipeline.reports.NoteDecodedPicture();
    m_pipeline.output.emplace_back(std::move(picture));
    if (m_pipeline.output.size() == 1)
    {
        m_pipeline.wakeup.Ring();
        m_pipeline.progress.notify_all();
    }
}

bool CDecodeLoop::AwaitRoom(CUniqueLock& lock, size_t maxQueued)
{
    m_pipeline.decoderMayGo.wait(
        lock, [&]() QV_REQUIRES(m_pipeline.mutex) { return IsVoid() || m_pipeline.output.size() <= maxQueued; });
    return !IsVoid();
}

bool CDecodeLoop::IsVoid() const
{
    return m_pipeline.isStopping || m_pipeline.clears != m_orders.clears || m_pipeline.turns != m_orders.turns;
}

bool CDecodeLoop::IsStillWanted() const
{
    const CScopedLock lock(m_pipeline.mutex);
    return !IsVoid();
}

void CDecodeLoop::ReportFailure()
{
    if (!m_decoder.TakeFailure())
    {
        return;
    }
    const CScopedLock lock(m_pipeline.mutex);
    m_pipeline.reports.NoteDecodeError();
    if (!std::exchange(m_gop.hasFailed, true))
    {
        m_pipeline.Raise(kStateRuntimeError, kErrorDecode);
    }
}

} // namespace FRAMIX
