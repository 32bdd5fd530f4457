#include "PlayerCore/PlayerManager.h"

#include "Base/TimeUtil.h"
#include "Base/Trace.h"
#include "Base/VpConfig.h"
#include "BufferPool/MemBufPool.h"
#include "DecodeAdapter/PlayCtrl.h"
#include "Decoder/Codes.h"
#include "Runtime/Clock.h"
#include "StreamLive/RealStreamWrapper.h"
#include "StreamPlayback/TakeStream.h"

#include <utility>

namespace QuorvidPluginManager
{

// What all starts and stops share.

void CPlayerManager::MakeTraceLogTag()
{
    if (!Base::Trace::GetIdentifiers())
    {
        Base::Trace::Begin();
        m_bTraceBegun = true;
    }
    const std::optional<Base::Trace::Identifiers> ids = Base::Trace::GetIdentifiers();
    m_stLogInfo.SetPrefix(ids ? ids->trace + "," + ids->span : std::to_string(XRT_TimeNow()));
}

void CPlayerManager::EndTrace()
{
    if (std::exchange(m_bTraceBegun, false))
    {
        Base::Trace::End();
    }
}

void CPlayerManager::PlayBeforSet(const std::string& beginTime)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d] PlayBeforSet is called.", Handle());
    m_taken.SetStart(0);
    m_strPlayFormType.Store({});
    m_strOriginalHeader.Store({});
    m_bStreamSeekable = false;
    InitInstantBuffer();

    std::string zone;
    m_iTimeType = Base::TimeUtil::GetTimeType(beginTime, zone);
    m_strTimeZone.Store(zone);
    LOG_INFO(m_stLogInfo, "[ihandle=%d, pBeginTime=%s, m_strTimeZone:%s] PlayBeforSet is end.", Handle(),
             beginTime.c_str(), zone.c_str());
}

void CPlayerManager::StopPlayStream()
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d] StopPlayStream start.", Handle());
    if (IsLive())
    {
        ChangeSeek(SeekEventKind::StreamEnds);
        m_pRealStream->StopTakeStream(*this);
    }
    else
    {
        m_pTakeStream->StopTakeStream();
        EndSilenceWatch();
    }
    // Only now can no block start the key thread, a conversion or a dump file again.
    m_thCheckVkeyBuffer.Join();
    CloseTransSession();
    CloseStreamDump();
    m_strSecretKeyType.Store(kDefaultSecretKeyType);
    LOG_INFO(m_stLogInfo, "StopPlayStream End.");
}

int CPlayerManager::StopStream()
{
    LOG_DEBUG(m_stLogInfo, "[ihandle=%d] StopStream start!", Handle());
    {
        const CControlScope control(m_control);
        if (!control)
        {
            return QV_ERR_UNSUPPORTED;
        }
        m_thWaitPlayHandle.Cancel();
        bIsStartStream = false;
        stream_play_status = false;
        if (IsLive())
        {
            StopPlayStream();
        }
        else
        {
            StopRecordedStream();
        }
        EndLinkDetection();
        EndTrace();
    }
    if (!IsLive())
    {
        CallBackErrorInfo(QV_STATUS_TYPE_STREAM, QV_STATUS_STREAM_STOPPED, QV_OK, "Stop Stream Succ", m_taken.Id());
    }
    return QV_OK;
}

// The decoder plays out what it has been given.
void CPlayerManager::StopRecordedStream()
{
    m_memBufPool->ReleaseInput();
    if (m_memBufPool->GetFluidControl())
    {
        StopPlayStream();
        m_memBufPool->SetStreamID(m_taken.Id());
        m_memBufPool->SetFlushNoMsg();
        return;
    }
    // Without the pool, the source itself may be blocked in the decoder.
    SetThrowErrStreamFlag(FRAMIX::kThrowInput);
    StopPlayStream();
    SetThrowErrStreamFlag(FRAMIX::kThrowNothing);
    FeedEndOfStream(m_taken.Id(), {});
}

int CPlayerManager::StopPlay(int playType, int deviceType, bool clearHead)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d, isPreview:%d, deviceType:%d, clearHead:%d] StopPlay is called!", Handle(),
             playType, deviceType, clearHead);
    const int result = GetPlayCtrl(playType, deviceType).StopPlay();
    m_hold.Change(ModeEvent{ModeEventKind::Stop});
    if (clearHead)
    {
        m_szStreamHead.Store({});
        m_szDecodeHead.Store({});
    }
    if (result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "[ihandle=%d,device_type=%d]  StopPlay of playctrl is Failed!", Handle(),
                 deviceType);
        return result;
    }
    LOG_INFO(m_stLogInfo, "[ihandle=%d,device_type=%d]  StopPlay Succeed.", Handle(), deviceType);
    return QV_OK;
}

void CPlayerManager::SetThrowErrStreamFlag(int flag)
{
    GetPlayCtrl().SetThrowErrStreamFlag(flag);
    LOG_INFO(m_stLogInfo, "[ihandle=%d,isThrow=%d] SetThrowErrStreamFlag is Success.", Handle(), flag);
}

void CPlayerManager::CloseStreamDump()
{
    static_cast<void>(m_pStreamDump->CloseMp4File()); // A dump is for diagnosis; the player goes on without it.
    m_bDumpFileNamed = false;
}

} // namespace QuorvidPluginManager
