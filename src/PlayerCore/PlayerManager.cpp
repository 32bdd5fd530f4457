#include "PlayerCore/PlayerManager.h"

#include "Base/VpConfig.h"
#include "BufferPool/MemBufPool.h"
#include "DecodeAdapter/PlayCtrl.h"
#include "Decoder/Codes.h"
#include "InstantReplay/InstantManager.h"
#include "StreamLive/RealStreamWrapper.h"
#include "StreamPlayback/TakeStream.h"

namespace QuorvidPluginManager
{

using PlayModule::CPlayCtrl;

CPlayerManager::CPlayerManager(int playType, int handle)
    : play_type(playType), m_pStreamDump(std::make_unique<CVpConfig>()),
      m_memBufPool(std::make_unique<BufferPool::CMemBufPool>()), m_playCtrls{std::make_unique<CPlayCtrl>(),
                                                                             std::make_unique<CPlayCtrl>(),
                                                                             std::make_unique<CPlayCtrl>(),
                                                                             std::make_unique<CPlayCtrl>()},
      m_pRealStream(IsLive() ? std::make_unique<PreviewLogical::CRealStreamWrapper>() : nullptr),
      m_pTakeStream(IsLive() ? nullptr : std::make_unique<PlaybackLogical::CTakeStream>()),
      playfile_manager(std::make_unique<InstantReplay::CInstantManager>(*this, m_stLogInfo, *m_memBufPool))
{
    LOG_INFO("[ihandle=%d] new CPlayerManager start.", handle);
    m_stLogInfo.SetHandle(handle);
    for (const auto& control : m_playCtrls)
    {
        control->SetPlayerManager(this);
    }
    LOG_INFO("[ihandle=%d] new CPlayerManager end.", handle);
}

CPlayerManager::~CPlayerManager()
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d] ~CPlayerManager end.", Handle());
}

void CPlayerManager::BeginClose()
{
    m_bIsClosing = true;
    // The stop waits for the picture callbacks of other threads. If they wait for this one, it is left to CloseAll.
    if (const CWaitPermit permit(m_control); permit || CCallbackScope::IsInside(m_control))
    {
        // A close goes on whatever the decoder answers.
        static_cast<void>(StopPlay(play_type, device_type, true));
    }
    playfile_manager->StopPlayFile();
}

void CPlayerManager::CloseAll()
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d,play_type=%d] CloseAll is called!", Handle(), play_type);
    m_bIsClosing = true;
    m_bIsDecode = false;
    MarkDecoderStopped();
    EndClipsOfStream();

    // Release every delivery that is blocked first: all that follows waits for it.
    SetThrowErrStreamFlag(FRAMIX::kThrowInput);
    m_memBufPool->ReleaseInput();
    static_cast<void>(LeaveSyncGroup()); // Before anything is stopped, so that the group waits for none of it.
    StopBothDecoders();
    CloseSource();

    // Each of these may be waiting for the control lock, or be inside a callback.
    StopFlowControl();
    m_syncQueue.Close();
    m_syncQueue.Join();
    for (CBackgroundTask* task :
         {&m_thWaitPlayHandle, &m_thCheckDecoderBuffer, &m_thCheckVkeyBuffer, &m_thSilenceWatch})
    {
        task->Join();
    }
    m_hold.Join();
    m_memBufPool->UnInit();
    playfile_manager->Close();
    CloseStreamDump();

    // The decoders go last, when nothing is left that could call them, and once their own callbacks have ended.
    for (const auto& control : m_playCtrls)
    {
        control->DelMessageFromMap();
    }
    LOG_INFO(m_stLogInfo, "[ihandle=%d] DelMessageFromMap end.", Handle());
    for (const auto& control : m_playCtrls)
    {
        control->DeletePlayStream();
    }
    LOG_INFO(m_stLogInfo, "[ihandle=%d] QV_DestroyInstance end!", Handle());
}

void CPlayerManager::StopBothDecoders()
{
    // A close goes on whatever the decoders answer.
    static_cast<void>(StopPlay(play_type, QVDeviceType_Zvx, true));
    static_cast<void>(StopPlay(play_type, QVDeviceType_Dahua, true));
}

void CPlayerManager::CloseSource()
{
    // The player is going, so the source is closed even where the lock is refused: nothing here needs it.
    const CControlScope control(m_control);
    stream_play_status = false;
    if (IsLive())
    {
        m_pRealStream->StopTakeStream(*this);
    }
    else
    {
        // There may be no picture session to end, and the stop goes on either way.
        static_cast<void>(m_pTakeStream->StopPicture(0));
        m_pTakeStream->StopTakeStream();
    }
    EndLinkReports();
    LOG_INFO(m_stLogInfo, "[ihandle=%d] StopTakeStream!", Handle());
}

void CPlayerManager::GetLogInfo(LogContext& context) const
{
    context = m_stLogInfo;
}

CPlayCtrl& CPlayerManager::GetPlayCtrl(int playType, int deviceType) const
{
    return *m_playCtrls[(deviceType != QVDeviceType_Zvx ? 2 : 0) + (playType != QV_PLAY_LIVE ? 1 : 0)];
}

} // namespace QuorvidPluginManager
