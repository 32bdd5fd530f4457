#include "PlayerCore/PlayerManager.h"

#include "Base/StringUtil.h"
#include "Base/VpConfig.h"
#include "BufferPool/PoolCallBacks.h"
#include "Container/PackWriter.h"
#include "DecodeAdapter/PlayCtrl.h"
#include "Decoder/Codes.h"
#include "PlayerCore/Environment.h"
#include "Runtime/Mutex.h"

namespace QuorvidPluginManager
{
namespace
{

using HeadKind = CStreamHead::Kind;
using PlayModule::CPlayCtrl;

constexpr int kHeadChangedCode = -1;

/// The head as the decoder is to get it.
CStreamHead ToDecodeHead(const CStreamHead& head)
{
    const std::string decodeId = head.GetKind() == HeadKind::Gateway ? head.DecodeId() : "";
    if (decodeId.starts_with("zvx") || decodeId.starts_with("db33"))
    {
        return head.ToZqrb();
    }
    // Without its head, a Dahua stream goes to the decoder of the own format.
    return head.IsOfDahua() && CVpConfig::m_iZvxDecode != CVpConfig::kNotSet ? CStreamHead() : head;
}

int DeviceTypeOf(const CStreamHead& head)
{
    return head.GetKind() == HeadKind::Gateway || head.GetKind() == HeadKind::Dahua ? QVDeviceType_Dahua
                                                                                    : QVDeviceType_Zvx;
}

/// Nothing for an encrypted format that has no code.
std::optional<uint16_t> VideoFormatOf(const CStreamHead& head)
{
    const bool isEncrypted = head.GetKind() == HeadKind::Own && head.IsEncrypted();
    return isEncrypted ? EncryptedVideoFormat(head.VideoFormat()) : head.VideoFormat();
}

bool HaveSameSystemFormat(const CStreamHead& one, const CStreamHead& other)
{
    return one.GetKind() == HeadKind::Own && other.GetKind() == HeadKind::Own &&
           one.SystemFormat() == other.SystemFormat();
}

} // namespace

void CPlayerManager::DoDecodeProgress(int dataType, const uint8_t* data, uint32_t size, int streamId)
{
    if (m_bIsClosing || m_StreamMode == QV_MODE_NO_DECODE)
    {
        return;
    }
    const CCallbackScope callback(m_control);
    if (dataType == QV_STREAM_HEAD)
    {
        FeedHead(std::span(data, data != nullptr ? size : 0), streamId);
        return;
    }
    const CScopedLock lock(m_mtxFeed);
    switch (dataType)
    {
    case QV_STREAM_DATA:
    case QV_STREAM_OTHER_DATA:
    case QV_STREAM_DRAG_DATA:
        if (playFile_status != PlayFileStatus::InstantReplay)
        {
            LOG_DEBUG(m_stLogInfo, "[ihandle=%d, datatype=%d, uSize:%u] InputStreamData start.", Handle(), dataType,
                      size);
            // Data that a stopped decoder cannot take has nowhere else to go, and the call logs it.
            static_cast<void>(GetPlayCtrl().InputStreamData(data, size));
            LOG_DEBUG(m_stLogInfo, "[ihandle=%d, datatype=%d, uSize:%u] InputStreamData end.", Handle(), dataType,
                      size);
        }
        break;
    case QV_STREAM_DISTRIBUTION_BUFF_TIME:
        LOG_INFO(m_stLogInfo, "[ihandle=%d, uSize=%u] GetStream STREAM_DISTRIBUTION_BUFF_TIME!", Handle(), size);
        // The call logs a refused setting, and the stream plays on without it.
        static_cast<void>(GetPlayCtrl().SetStretchPlay(FRAMIX::kStretchBufferTime, static_cast<int>(size)));
        break;
    case QV_STREAM_SMART_DISTRIBUTION_FLAG:
        LOG_INFO(m_stLogInfo, "[ihandle=%d] GetStream STREAM_SMART_DISTRIBUTION_FLAG!", Handle());
        // The call logs a refused setting, and the stream plays on without it.
        static_cast<void>(GetPlayCtrl().SetStretchPlay(FRAMIX::kStretchSmartDistribution, 0));
        break;
    case QV_STREAM_PLAYBACK_FINISH:
        LOG_INFO(m_stLogInfo, "[ihandle=%d, iStreamID:%d] GetStream QV_STREAM_PLAYBACK_FINISH!", Handle(), streamId);
        FeedEndOfStream(streamId, {});
        break;
    case QV_NULL_DATA:
        LOG_INFO(m_stLogInfo, "[ihandle=%d, iStreamID:%d] GetStream QV_NULL_DATA!", Handle(), streamId);
        FeedEndOfStream(streamId, Container::kFlushPacket);
        break;
    case BufferPool::kRanDryBlock:
        FeedPoolsLastGop();
        break;
    default:
        break;
    }
}

// Backward, the decoder keeps a GOP back until the next key frame shows where it ends. Once the pool has sent the last
// that it holds, a step back or the pictures of a turn would wait for the source for nothing.
void CPlayerManager::FeedPoolsLastGop()
{
    if (m_hold.Now().m_bPlayReverseStatus)
    {
        LOG_INFO(m_stLogInfo, "[ihandle=%d] The pool has sent all that it holds: the decoder plays its last GOP.",
                 Handle());
        // Data that a stopped decoder cannot take has nowhere else to go, and the call logs it.
        static_cast<void>(
            GetPlayCtrl().InputStreamData(Container::kFlushPacket.data(), Container::kFlushPacket.size()));
    }
}

void CPlayerManager::FeedEndOfStream(int streamId, std::span<const uint8_t> lastPacket)
{
    CPlayCtrl& control = GetPlayCtrl();
    // The end is fed regardless: a stopped decoder has nothing left to end, and the calls log their refusals.
    static_cast<void>(control.SetStretchPlay(FRAMIX::kStretchStreamId, streamId));
    if (!lastPacket.empty())
    {
        static_cast<void>(control.InputStreamData(lastPacket.data(), static_cast<uint32_t>(lastPacket.size())));
    }
    static_cast<void>(control.InputStreamData(nullptr, FRAMIX::kEndMark));
}

void CPlayerManager::FeedHead(std::span<const uint8_t> bytes, int streamId)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d, m_iReStartDpErrType:%d] DoDecodeProgress is stream head.", Handle(),
             CVpConfig::m_iZvxDecode.load());
    m_taken.SetEndHandled(false);
    StopEndCheck();

    const bool mayKeepDecoder = MayKeepDecoder();
    if (mayKeepDecoder && bytes.data() != nullptr && m_szStreamHead.Load().BeginsWith(bytes))
    {
        KeepDecoderForEqualHead(streamId);
        return;
    }
    if (bytes.data() != nullptr)
    {
        KeepHead(CStreamHead(bytes));
    }
    const CStreamHead head = m_szDecodeHead.Load();
    NoteHeadFormats(head);

    // The decoder reads the codec from the stream, so only another container needs another start.
    const CStreamHead started = m_szStartedHead.Exchange(head);
    if (mayKeepDecoder && HaveSameSystemFormat(head, started))
    {
        LOG_INFO(m_stLogInfo, "[ihandle=%d] StreamHead is Equal, but not reopenstream!", Handle());
        return;
    }
    RestartDecoder(head, streamId);
}

bool CPlayerManager::MayKeepDecoder() const
{
    if (m_StreamMode == QV_MODE_KLS_UNCHANGED || !m_bPlay)
    {
        return false;
    }
    return !IsLive() || (GetPlayCtrl().GetPlayStatus() && m_hStartedWnd == PlayWindow());
}

void CPlayerManager::KeepDecoderForEqualHead(int streamId)
{
    CallBackErrorInfo(QV_STATUS_TYPE_PLAYER, QV_STATUS_NEW_STREAM_HEAD, QV_OK,
                      "GetStream New Stream Head, StreamHead is Equal!", streamId);
    StartKeyHandOver(streamId);
    m_strSecretKeyType.Store(kDefaultSecretKeyType);
    if (IsLive())
    {
        SetThrowErrStreamFlag(FRAMIX::kThrowNothing);
    }
    LOG_INFO(m_stLogInfo, "[ihandle=%d] GetStream New Stream Head, StreamHead is Equal!", Handle());
}

void CPlayerManager::KeepHead(const CStreamHead& head)
{
    if (head.GetKind() == HeadKind::Gateway)
    {
        LOG_INFO(m_stLogInfo,
                 "[ihandle=%d, headType=ZJOV, m_uDecodeId:%s, system_format:%hu, video_format:%hu] Original ZJOV "
                 "Stream Head!",
                 Handle(), head.DecodeId().c_str(), head.SystemFormat(), head.VideoFormat());
    }
    KeepInstantHead(head);
    m_szStreamHead.Store(head);
    m_szDecodeHead.Store(ToDecodeHead(head));
}

void CPlayerManager::NoteHeadFormats(const CStreamHead& head)
{
    const int deviceType = DeviceTypeOf(head);
    if (const int before = device_type.exchange(deviceType); before != deviceType)
    {
        // A stop answers QV_OK, or that there is no decoder to stop.
        static_cast<void>(GetPlayCtrl(play_type, before).StopPlay());
    }

    const HeadKind kind = head.GetKind();
    const std::string decodeId = kind == HeadKind::Gateway ? head.DecodeId() : kind == HeadKind::Dahua ? "dahua" : "";
    m_uDecodeId.Store(decodeId);
    if (kind != HeadKind::Own && kind != HeadKind::Gateway)
    {
        LOG_INFO(m_stLogInfo, "[ihandle=%d] GetStream %s Info Head!", Handle(),
                 kind == HeadKind::Dahua ? "DAHUA" : "Zvx");
        return;
    }
    m_uVideoFormat = VideoFormatOf(head).value_or(m_uVideoFormat);
    m_uAudioFormat = head.AudioFormat();
    m_SystemFormat = head.SystemFormat();
    LOG_INFO(m_stLogInfo,
             "[ihandle=%d, headType=%s, m_uDecodeId:%s, system_format:%hu, video_format:%hu] GetStream %s Stream Head!",
             Handle(), kind == HeadKind::Own ? "ZQRB" : "ZJOV", decodeId.c_str(), head.SystemFormat(),
             m_uVideoFormat.load(), kind == HeadKind::Own ? "Zvx" : "JOV");
}

// A decoder that plays hands its sound and its speed on to the next start.
void CPlayerManager::RestartDecoder(const CStreamHead& head, int streamId)
{
    CPlayCtrl& control = GetPlayCtrl();
    control.SetThrowErrStreamFlag(FRAMIX::kThrowInput); // Blocked input holds the feed lock. The start takes this back.
    const CScopedLock lock(m_mtxFeed);
    const bool plays = control.GetPlayStatus();
    const bool hadSound = plays && control.IsOpenSound();
    const bool sharedSound = control.IsSoundShared();
    const int speed = plays ? control.GetCurrentSpeed() : QV_SPEED_NORMAL;
    if (plays)
    {
        CallBackErrorInfo(QV_STATUS_TYPE_PLAYER, QV_STATUS_NEW_STREAM_HEAD, kHeadChangedCode,
                          "GetStream New Stream Head, StreamHead is Not Equal!", streamId);
        // A stop answers QV_OK, or that there is no decoder to stop.
        static_cast<void>(control.StopPlay());
        LOG_INFO(m_stLogInfo, "[ihandle=%d] GetStream New Stream Head, StreamHead is Not Equal,ReStartPlay Start!",
                 Handle());
    }

    if (const int result = StartDecoder(control, head); result != QV_OK)
    {
        ReportFailedDecoderStart(result, streamId);
        return;
    }
    // A destroy takes no lock, since it must work from any callback. It may have stopped the decoder just before.
    if (m_bIsClosing)
    {
        // A stop answers QV_OK, or that there is no decoder to stop.
        static_cast<void>(control.StopPlay());
        return;
    }
    if (hadSound)
    {
        // The play control logs a failure, and the new stream plays on without sound, as the host can see.
        static_cast<void>(control.OpenSound(sharedSound));
    }
    if (speed != QV_SPEED_NORMAL)
    {
        // The call logs a refused speed, and the decoder plays at the normal one.
        static_cast<void>(control.SetSpeedTo(speed, m_iDecodeType, -1, nullptr));
    }
    StartKeyHandOver(streamId);
}

int CPlayerManager::StartDecoder(CPlayCtrl& control, const CStreamHead& head)
{
    const int configuredType = m_iDeviceType;
    control.SetDecodeParam(configuredType != 0 ? "DeviceType" : "", configuredType, configuredType == 0);
    control.SetDecodeParam("ForcedMode", m_iForcedMode, false);

    const PlayCtrlParam request = playctrl_param_object.Update([](PlayCtrlParam& param) {
        PlayCtrlParam copy = param;
        param.m_strStreamKey.clear();
        param.m_strStreamKeyVersion.clear();
        return copy;
    });
    const FRAMIX::PlayStreamParam param = DecoderStartParam(request, head);
    LOG_INFO(
        m_stLogInfo,
        "[ihandle=%d, bResverPlay=%d, buffersize=%u, m_iDecodeEngine=%d, m_iDisplayEngine:%d, network_perfor_value=%d,"
        "IsSmallEagleEyeAbility=%d,streamMode=%d,m_iAutoRefresh=%d] StartPlay Start, StartPlayStream Start!",
        Handle(), param.bReversePlay, param.decodedBufSize, param.gpuDecode, param.displayEngine,
        param.displayBufFrames, param.smallEagleEye, param.streamMode, param.autoRefreshThreshold);
    m_hStartedWnd = request.m_hPlayWnd;
    MarkDecoderStarting();
    const int result = control.StartPlay(param);
    if (result == QV_OK)
    {
        m_hold.Change({.kind = ModeEventKind::DecoderTurned, .reverse = request.bResverPlay});
    }

    if (param.keyType == kDefaultSecretKeyType || param.keyType == "256")
    {
        m_RemberSeekSecretKeyType = param.keyType == kDefaultSecretKeyType ? 1 : 2;
        m_strSecretKeyType.Store(kDefaultSecretKeyType);
    }
    if (const int waterOption = m_iWaterOpt; waterOption != 0)
    {
        // The call logs a refused setting, and the stream plays on without it.
        static_cast<void>(control.SetStretchPlay(FRAMIX::kStretchDrawMode, waterOption));
    }
    LOG_INFO(m_stLogInfo, "[ihandle=%d, m_iAutoRefreshPlayThreshold=%d] StartPlay End, StartPlayStream End!", Handle(),
             param.autoRefreshThreshold);
    return result;
}

FRAMIX::PlayStreamParam CPlayerManager::DecoderStartParam(const PlayCtrlParam& request, const CStreamHead& head) const
{
    return {.window = request.m_hPlayWnd,
            .kind = request.m_bIsPreview ? FRAMIX::StreamKind::Live : FRAMIX::StreamKind::Recorded,
            .head = reinterpret_cast<const char*>(head.Bytes().data()),
            .headSize = static_cast<uint32_t>(head.Bytes().size()),
            .gpuDecode = m_iDecodeEngine != 0,
            .decodedBufSize = static_cast<uint32_t>(m_iDecoderBufferSize),
            .displayBufFrames = network_perfor_value,
            .bReversePlay = request.bResverPlay,
            .deviceType = device_type,
            .decodeThreads = request.m_iDecodeThreadNum,
            .startTime = m_taken.StartSecond(),
            .fontPath = m_strFontPath.Load(),
            .secretKey = request.m_strSecretKey,
            .smallEagleEye = request.IsSmallEagleEyeAbility,
            .streamMode = static_cast<int>(request.streamMode),
            .errorConcealmentLevel = m_iErrorConcealmentLevel,
            .displayErrorRate = m_iDisplayErrorRate,
            .autoRefreshThreshold = m_iAutoRefreshPlayThreshold,
            .keyType = m_strSecretKeyType.Load(),
            .certificate = request.m_stCertInfo,
            .keyVersion = request.m_strStreamKeyVersion,
            .keyValue = request.m_strStreamKey,
            .gbIdentity = request.m_strGBID,
            .delayPlayTime = m_iDelayPlayTime,
            .envVersion = CEnvironment::Instance().EnvVersion(),
            .windowWidth = m_iWndWidth,
            .windowHeight = m_iWndHeight,
            .displayEngine = m_iDisplayEngine,
            .smoothSwitch = request.m_bSmoothSwitch};
}

// The player stays as it is, and the next head tries again.
void CPlayerManager::ReportFailedDecoderStart(int result, int streamId)
{
    if (result != QV_ERR_DECODE_PROCESS_RESTARTS)
    {
        const int status = result == QV_ERR_DECODE_PROCESS_START ? QV_STATUS_PROCESS_START_FAILED
                           : result == QV_ERR_DECODER_START      ? QV_STATUS_DECODE_FAILED
                                                                 : QV_STATUS_DECODE_START_ERROR;
        CallBackErrorInfo(QV_STATUS_TYPE_DECODER, status, result,
                          Base::Format("RealPlay Failed! ErrorCode: 0x%08x", result), streamId);
    }
    LOG_WARN(m_stLogInfo, result, "[ihandle=%d] Zorvex PlayCtrl StartPlay is Fails!", Handle());
}

void CPlayerManager::DelPlayStreamBase()
{
    LOG_INFO(m_stLogInfo, "CPlayerManager::DelPlayStreamBase called.");
    // The control lock keeps a stop from coming between the look at the head and the new start.
    const CControlScope scope(m_control);
    if (!scope)
    {
        return;
    }
    if (m_szStreamHead.Load().IsEmpty())
    {
        return;
    }
    CPlayCtrl& control = GetPlayCtrl();
    const bool wasDecoding = m_bIsDecode.exchange(false);
    control.RefusedInput(true);
    control.DelPlayStreamBase();
    MarkDecoderStopped();

    const CStreamHead head = m_szStreamHead.Load();
    DoDecodeProgress(QV_STREAM_HEAD, head.Bytes().data(), static_cast<uint32_t>(head.Bytes().size()), m_taken.Id());
    m_bIsDecode = wasDecoding;
    if (!IsLive())
    {
        control.RefusedInput(false);
    }
}

} // namespace QuorvidPluginManager
