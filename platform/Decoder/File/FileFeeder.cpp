/*
 * Runs one worker thread that reads coded frames from the opened file and pushes them, one to a
 * batch, into the playback's intake. `Open` must succeed before `Start`, and `Start` must come
 * before `FeedFrom`, because they set the index and the playback that the later calls use.
 * `FeedFrom` overwrites a single job under the job lock. The worker copies that job, feeds it
 * forward or backward, and gives it up once its number is no longer the current one.
 */
#include "Decoder/File/FileFeeder.h"

#include "Decoder/Codes.h"
#include "Runtime/Mutex.h"

namespace FRAMIX
{

CFileFeeder::~CFileFeeder()
{
    if (m_pPlayback)
    {
        // The worker may be waiting in the intake for room, where it does not look at `m_bEnding`,
        // so the intake is made to refuse before the join.
        m_pPlayback->Intake().SetValve(CIntake::Valve::Refusal, true);
    }
    {
        const CScopedLock lock(m_mtxJob);
        m_bEnding = true;
    }
    m_cvJob.notify_one();
    m_thread.Join();
}

int CFileFeeder::Open(const std::string& path, const std::string& key)
{
    if (const int code = m_file.Open(path, key); code != 0)
    {
        return code;
    }
    m_pSource = OpenFrameSource(m_file);
    m_index.emplace(*m_pSource);
    if (m_file.Failure() != 0)
    {
        return m_file.Failure();
    }
    return m_index->Gops().empty() ? kErrorFileFormat : 0;
}

bool CFileFeeder::Start(std::shared_ptr<CPlayback> playback)
{
    m_pPlayback = std::move(playback);
    return m_thread.Start("qv-file", [this] { Run(); });
}

void CFileFeeder::FeedFrom(int64_t timeMs, Direction direction, const std::function<void()>& prepare)
{
    // `Feed` compares job numbers under this same lock, so no frame of the old job can get in
    // between the clearing and the new number.
    const CScopedLock lock(m_mtxJob);
    m_pPlayback->Clear();
    prepare();
    m_job = {m_job.number + 1, m_index->GopAt(timeMs), direction};
    m_cvJob.notify_one();
}

void CFileFeeder::Run()
{
    Job job;
    while (true)
    {
        {
            CUniqueLock lock(m_mtxJob);
            // Both numbers start at 0, so the worker sleeps until the first `FeedFrom`. Of several
            // jobs set while it is busy, it runs only the last.
            m_cvJob.wait(lock, [&]() QV_REQUIRES(m_mtxJob) { return m_bEnding || m_job.number != job.number; });
            if (m_bEnding)
            {
                return;
            }
            job = m_job;
        }
        if (!(job.direction == Direction::Forward ? FeedForward(job) : FeedBackward(job)))
        {
            continue;
        }
        // To the source a failed read looks like the end of the file, so the failure is raised
        // here, before the end is fed.
        if (m_file.Failure() != 0)
        {
            m_pPlayback->Raise(kStateRuntimeError, m_file.Failure());
        }
        // A job that has been replaced meanwhile needs no end: the next one brings its own.
        static_cast<void>(Feed(job, {.endsStream = true}));
    }
}

bool CFileFeeder::FeedForward(const Job& job)
{
    m_pSource->Seek(m_index->Gops()[job.gop].place);
    size_t nextGop = job.gop;
    while (std::optional<CodedFrame> frame = m_pSource->Read())
    {
        // For job GOP 2 the first key frame makes `nextGop` 3, which gives index 2 here. The lower
        // bound of 1 keeps the subtraction from wrapping.
        nextGop += frame->IsKey() ? 1 : 0;
        // A file that has changed since it was opened may hold other GOPs than the index.
        const size_t gop = std::clamp<size_t>(nextGop, 1, m_index->Gops().size()) - 1;
        if (!FeedFrame(job, gop, std::move(*frame)))
        {
            return false;
        }
    }
    return true;
}

bool CFileFeeder::FeedBackward(const Job& job)
{
    // Testing before the decrement lets an unsigned counter run 2, 1, 0 and stop without wrapping.
    for (size_t gop = job.gop + 1; gop-- > 0;)
    {
        m_pSource->Seek(m_index->Gops()[gop].place);
        std::optional<CodedFrame> frame = m_pSource->Read();
        // The GOPs go backward, but the frames within one stay in decoding order. `isFirst` lets
        // the GOP's own key frame through; the next key frame ends it.
        for (bool isFirst = true; frame && (isFirst || !frame->IsKey()); isFirst = false, frame = m_pSource->Read())
        {
            if (!FeedFrame(job, gop, std::move(*frame)))
            {
                return false;
            }
        }
    }
    return true;
}

bool CFileFeeder::FeedFrame(const Job& job, size_t gop, CodedFrame frame)
{
    InputBatch batch{.bytes = frame.data.size(), .systemFormat = m_pSource->SystemFormat()};
    frame.timeMs += m_index->Gops()[gop].shiftMs;
    frame.endOffset = batch.bytes;
    batch.items.emplace_back(std::move(frame));
    return Feed(job, std::move(batch));
}

bool CFileFeeder::Feed(const Job& job, InputBatch batch)
{
    // Room is awaited before the job lock is taken. Otherwise a full intake would block
    // `FeedFrom`, which needs the lock to clear it.
    const std::optional<CIntake::Ticket> ticket = m_pPlayback->Intake().Admit(true);
    const CScopedLock lock(m_mtxJob);
    return ticket && job.number == m_job.number && m_pPlayback->Intake().Push(*ticket, std::move(batch));
}

} // namespace FRAMIX
