// A recording whose source falls silent is told, as a live one is: the host can tell a stalled source from a slow one.

#include "PlayerCore/PlayerManager.h"

namespace QuorvidPluginManager
{
namespace
{

constexpr char kSilentSourceText[] = "The source has sent nothing for a while.";

} // namespace

// Each take is watched from its first block, so that a source's connect is its own affair.
void CPlayerManager::NoteSourceBlock()
{
    const int take = m_taken.Id();
    if (m_iSilenceWatchedTake.exchange(take) == take)
    {
        return;
    }
    const int seconds = stream_timeout;
    const std::chrono::milliseconds period = seconds > 0 ? std::chrono::seconds(seconds) : kSilencePeriod;
    if (!m_thSilenceWatch.Start([this, period](const CCancelToken& token) { WatchSourceSilence(token, period); }))
    {
        LOG_WARN(m_stLogInfo, QV_ERR_CREATE_FAILED,
                 "[ihandle=%d] No thread for the silence watch: a silent source "
                 "will not be told.",
                 Handle());
    }
}

void CPlayerManager::EndSilenceWatch()
{
    m_iSilenceWatchedTake = kNoTakeWatched;
    m_thSilenceWatch.Cancel();
}

void CPlayerManager::WatchSourceSilence(const CCancelToken& token, std::chrono::milliseconds period)
{
    CSilenceJudge judge(m_sourceActivity, period);
    while (token.Sleep(judge.LookInterval()))
    {
        if (judge.Look(SourceOwesData()) && !token.IsCancelled())
        {
            LOG_INFO(m_stLogInfo, "[ihandle=%d, period=%lldms] The source has fallen silent.", Handle(),
                     static_cast<long long>(period.count()));
            // A silence ends nothing: a break, which sources tell with the same code, lets what was buffered play out.
            TellOnly(QV_STATUS_TYPE_STREAM, QV_STATUS_STREAM_ABNORMAL, kSilentSourceCode, kSilentSourceText,
                     m_taken.Id());
        }
    }
}

// Nothing is owed while the host or the flow control holds the source, while the picture is held, paused or in frame
// mode, once the recording has come to its end or broken off, nor after a stop. A source that has been asked for
// another position owes its new stream.
bool CPlayerManager::SourceOwesData()
{
    if (!stream_play_status || m_hold.Now().m_bStreamPause || GetPauseStatus())
    {
        return false;
    }
    const SeekState seek = SeekNow();
    if (seek.intake != SourceIntake::Open)
    {
        return seek.intake == SourceIntake::Repositioning;
    }
    return !seek.awaitsStream && !m_taken.IsEndHandled();
}

} // namespace QuorvidPluginManager
