#include "Exports/CallFrame.h"

#include "Base/StringUtil.h"
#include "PlaybackControl/ControlValues.h"

using namespace QuorvidPluginManager;
using Base::BoundedText;
using Base::TextOrEmpty;

namespace
{

int Seek(const char* call, int handle, const SeekTimeParam& request, const std::string& url)
{
    if (!AcceptTimeText(call, handle, request.pBeginTime))
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(handle, [&](CPlayerManager& player) {
        return player.SeekByTimeV40(true, BoundedText(request.pBeginTime), url);
    });
}

template <typename Request>
int ChangeMode(const char* call, int handle, const Request& request)
{
    if (!AcceptTimeText(call, handle, request.pSeekTime))
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(handle,
                      [&](CPlayerManager& player) { return player.ChangeModeV20(request.iMode, request.iSpeed); });
}

int SetSpeedQuietly(CPlayerManager& player, int speed, int decodeType, int throwFrame)
{
    int error = QV_OK;
    return player.SetSpeed(speed, decodeType, throwFrame, error);
}

int SetDecodeFrameType(int handle, int type)
{
    return WithPlayerOr(0, handle, [&](CPlayerManager& player) { return player.SetDecodeFrameType(type) == QV_OK; });
}

} // namespace

int QV_Pause(int iHandle, int bPause)
{
    LOG_INFO("[iHandle=%d, bPause=%d] QV_Pause Called!", iHandle, bPause);
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.Pause(true, bPause != 0); });
}

int QV_Slow(int iHandle)
{
    LOG_INFO("[iHandle=%d] QV_Slow Called!", iHandle);
    return WithPlayer(iHandle, [](CPlayerManager& player) { return player.Slow(); });
}

int QV_Fast(int iHandle)
{
    LOG_INFO("[iHandle=%d] QV_Fast Called!", iHandle);
    return WithPlayer(iHandle, [](CPlayerManager& player) { return player.Fast(); });
}

int QV_Normal(int iHandle)
{
    LOG_INFO("[iHandle=%d] QV_Normal Called.", iHandle);
    return WithPlayer(iHandle, [](CPlayerManager& player) { return player.Normal(); });
}

int QV_SetSpeed(int iHandle, int speed)
{
    LOG_INFO("[iHandle=%d, speed=%d] QV_SetSpeed Called!", iHandle, speed);
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        return SetSpeedQuietly(player, speed, QV_DECODE_UNCHANGED, kAnyFrames);
    });
}

int QV_SetSpeed_V20(int iHandle, int speed, int iDecodeType, int iThrowFrame)
{
    LOG_INFO("[iHandle=%d, speed=%d, iDecodeType=%d, iThrowFrame=%d] QV_SetSpeed_V20 Called!", iHandle, speed,
             iDecodeType, iThrowFrame);
    const int result = WithPlayerOr(
        0, iHandle, [&](CPlayerManager& player) { return SetSpeedQuietly(player, speed, iDecodeType, iThrowFrame); });
    LOG_INFO("[result=%d] QV_SetSpeed_V20 return!", result);
    return result;
}

int QV_SetSpeed_V30(int iHandle, int speed, int iDecodeType, int iThrowFrame, int* pActualSpeed)
{
    LOG_INFO("[iHandle=%d, speed=%d, iDecodeType=%d, iThrowFrame=%d, pActualSpeed=%p] QV_SetSpeed_V30 Called!", iHandle,
             speed, iDecodeType, iThrowFrame, Address(pActualSpeed));
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        int error = QV_OK;
        const int actual = player.SetSpeed(speed, iDecodeType, iThrowFrame, error);
        if (pActualSpeed != nullptr)
        {
            *pActualSpeed = actual;
        }
        LOG_INFO("[result=%d, ActualSpeed=%d] QV_SetSpeed_V30 return!", error, actual);
        return error;
    });
}

int QV_GetPlaySpeed(int iHandle, int* pSpeed)
{
    LOG_DEBUG("[iHandle=%d,pSpeed:%p] QV_GetPlaySpeed is called!", iHandle, Address(pSpeed));
    if (pSpeed == nullptr)
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        const int speed = player.GetPlaySpeed();
        if (speed >= QV_ERR_FIRST)
        {
            return speed;
        }
        *pSpeed = speed;
        return QV_OK;
    });
}

int QV_Frame(int iHandle, int bReverse)
{
    LOG_INFO("[iHandle=%d,bReverse:%d] QV_Frame is called!", iHandle, bReverse);
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        return player.Frame(bReverse != 1, QV_FRAME_STEP, QV_FRAME_EXIT_AS_BEFORE);
    });
}

int QV_FrameEx(int iHandle, int bReverse, int iState, int iMode)
{
    LOG_INFO("[iHandle=%d,bReverse:%d,iState:%d,iMode:%d] QV_FrameEx is called!", iHandle, bReverse, iState, iMode);
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.Frame(bReverse != 1, iState, iMode); });
}

int QV_SeekByTime(int iHandle, const QVTime* pBeginTime, const QVTime* pEndTime)
{
    LOG_INFO("[iHandle=%d, pBeginTime=%s, pEndTime=%s] QV_SeekByTime Called!", iHandle,
             pBeginTime != nullptr ? TimeForLog(*pBeginTime).c_str() : "null",
             pEndTime != nullptr ? TimeForLog(*pEndTime).c_str() : "null");
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        // A day before 1970 is the player's to refuse: no recording is of that time.
        const bool named = pBeginTime != nullptr && IsDayRecord(*pBeginTime);
        return named ? player.SeekByTime(*pBeginTime, pEndTime) : QV_ERR_PARAMS;
    });
}

int QV_SeekByTime_V20(int iHandle, const SeekTimeParam* pParam)
{
    if (pParam == nullptr)
    {
        return RefuseNullRecord(__func__, iHandle);
    }
    LOG_INFO("[iHandle=%d, pBeginTime=%s, pEndTime=%s] QV_SeekByTime_V20 is called!", iHandle,
             BoundedText(pParam->pBeginTime).c_str(), BoundedText(pParam->pEndTime).c_str());
    return Seek(__func__, iHandle, *pParam, {});
}

int QV_SeekByTime_V40(int iHandle, const SeekTimeParam* pParam)
{
    if (pParam == nullptr)
    {
        return RefuseNullRecord(__func__, iHandle);
    }
    const std::string url = SeekUrlOf(*pParam);
    LOG_INFO("[iHandle=%d, pUrl=%s, iUrlLen=%d, pBeginTime=%s, pEndTime=%s] QV_SeekByTime_V40 is called!", iHandle,
             url.c_str(), pParam->iUrlLen, BoundedText(pParam->pBeginTime).c_str(),
             BoundedText(pParam->pEndTime).c_str());
    return Seek(__func__, iHandle, *pParam, url);
}

int QV_ChangeMode(int iHandle, const ChangeParam* pParam)
{
    if (pParam == nullptr)
    {
        return RefuseNullRecord(__func__, iHandle);
    }
    LOG_INFO("[iHandle=%d, iMode:%d, iDropI:%d, iSpeed:%d, pSeekTime:%s] QV_ChangeMode Called.", iHandle, pParam->iMode,
             pParam->iDropI, pParam->iSpeed, BoundedText(pParam->pSeekTime).c_str());
    return ChangeMode(__func__, iHandle, *pParam);
}

int QV_ChangeModeV20(int iHandle, const ChangeParamV20* pParam)
{
    if (pParam == nullptr)
    {
        return RefuseNullRecord(__func__, iHandle);
    }
    LOG_INFO("[iHandle=%d, %s] QV_ChangeModeV20 Called.", iHandle, ChangeForLog(*pParam).c_str());
    return ChangeMode(__func__, iHandle, *pParam);
}

int QV_ReversePlay(int iHandle, int bReverse)
{
    LOG_INFO("[iHandle=%d, bReverse=%d] QV_ReversePlay is called!", iHandle, bReverse);
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.ReversePlay(true, bReverse != 0); });
}

int QV_SetExtractFrame(int iHandle, int iExtractFrame, const char* pTime, int iExtractType)
{
    LOG_INFO("[iHandle=%d, iExtractFrame=%d, pTime=%s, iExtractType=%d] QV_SetExtractFrame Called!", iHandle,
             iExtractFrame, TextOrEmpty(pTime), iExtractType);
    return WithPlayer(
        iHandle, [&](CPlayerManager& player) { return player.SetExtractFrame(iExtractFrame, pTime, iExtractType); });
}

int QV_SetReTakeStreamParam(int iHandle, const ReTakeStreamParam* pParam, void*, int)
{
    if (pParam == nullptr)
    {
        return RefuseNullRecord(__func__, iHandle);
    }
    // For the cloud, byID is the key of the recording.
    LOG_INFO(
        "[iHandle=%d,pBeginTime=%s,pEndTime=%s,pSeekTime=%s,enumStreamType=%d,enumProtocolType=%d,iDStreamType=%d,"
        "bRecord=%d,DualStreamType=%d,eMethod=%d,iFileSize=%d,iType=%d,bReverse=%d] QV_SetReTakeStreamParam Called!",
        iHandle, BoundedText(pParam->pBeginTime).c_str(), BoundedText(pParam->pEndTime).c_str(),
        BoundedText(pParam->pSeekTime).c_str(), pParam->enumStreamType, pParam->enumProtocolType, pParam->iDStreamType,
        pParam->bRecord, pParam->DualStreamType, pParam->eMethod, pParam->iFileSize, pParam->iType, pParam->bReverse);
    LOG_INFO("[iHandle=%d,pUrl=%s,iUelLen=%d,ibyIdLen=%d,pStreamParam=%s,szReserve=%s] QV_SetReTakeStreamParam Called!",
             iHandle, TextWithin(pParam->pUrl, pParam->iUelLen).c_str(), pParam->iUelLen, pParam->ibyIdLen,
             TextWithin(pParam->pStreamParam, pParam->iParamLen).c_str(),
             TextWithin(pParam->szReserve, pParam->iReserveLen).c_str());
    return WithPlayerIf(true, iHandle, [&](CPlayerManager& player) { return player.SetReTakeStreamParam(*pParam); });
}

int QV_SetErrTimeChange(int iHandle, int iErrTimeChange)
{
    LOG_INFO("[iHandle=%d，iErrTimeChange=%d] QV_SetErrTimeChange Called!", iHandle, iErrTimeChange);
    return WithPlayerOr(-1, iHandle, [&](CPlayerManager& player) {
        player.SetErrTimeChange(iErrTimeChange);
        return QV_OK;
    });
}

int QV_IsPause(int iHandle)
{
    LOG_DEBUG("[iHandle=%d] QV_IsPause is called!", iHandle);
    return WithPlayerOr(0, iHandle, [](CPlayerManager& player) { return player.GetPauseStatus(); });
}

int QV_IsFrame(int iHandle)
{
    return WithPlayerOr(0, iHandle, [](CPlayerManager& player) { return player.GetFrameStatus(); });
}

int QV_IsReversePlay(int iHandle)
{
    LOG_DEBUG("[iHandle=%d] QV_IsReversePlay is called!", iHandle);
    return WithPlayerOr(0, iHandle, [](CPlayerManager& player) { return player.isReversePlay(); });
}

int QV_GetPlayedTimeEx(int iHandle)
{
    const int played = WithPlayerOr(-1, iHandle, [](CPlayerManager& player) { return player.GetPlayedTimeEx(); });
    LOG_DEBUG("[iHandle=%d, lRes=%d] QV_GetPlayedTimeEx is called!", iHandle, played);
    return played;
}

float QV_GetStreamRate(int iHandle)
{
    LOG_DEBUG("[iHandle=%d] QV_GetStreamRate is called!", iHandle);
    return WithPlayerOr(-1.0F, iHandle, [](CPlayerManager& player) { return player.GetStreamRate(); });
}

int QV_GetRemainBuffer(int iHandle)
{
    LOG_INFO("[iHandle=%d] QV_GetRemainBuffer Called!", iHandle);
    return WithPlayerOr(-1, iHandle, [](CPlayerManager& player) { return player.GetRemainBuffer(); });
}

int QV_GetStreamHeadType(int iHandle)
{
    LOG_INFO("[iHandle=%d] QV_GetStreamHeadType Called!", iHandle);
    return WithPlayer(iHandle, [](CPlayerManager& player) { return player.GetDeviceType(); });
}

void QV_StartUnDecode(int iHandle)
{
    LOG_INFO("[iHandle=%d]QV_StartUnDecode.", iHandle);
    // The export answers nothing.
    static_cast<void>(WithPlayer(iHandle, [](CPlayerManager& player) { player.StartUnDecode(); }));
}

void QV_StopUnDecode(int iHandle)
{
    LOG_INFO("[iHandle=%d]QV_StopUnDecode.", iHandle);
    // The export answers nothing.
    static_cast<void>(WithPlayer(iHandle, [](CPlayerManager& player) { player.StopUnDecode(); }));
}

int QV_IsDecode(int iHandle)
{
    LOG_INFO("[iHandle=%d]QV_IsDecode.", iHandle);
    return WithPlayerOr(0, iHandle, [](CPlayerManager& player) { return player.IsDecode(); });
}

int QV_IsDecoder(int iHandle)
{
    LOG_DEBUG("[iHandle=%d] QV_IsDecoder is called!", iHandle);
    return WithPlayerOr(0, iHandle, [](CPlayerManager& player) { return player.IsDecode(); });
}

int QV_SetDecodeFrameType(int iHandle)
{
    LOG_INFO("[iHandle=%d] QV_SetDecodeFrameType Called!", iHandle);
    return SetDecodeFrameType(iHandle, QV_DECODE_KEY_FRAMES);
}

int QV_SetDecodeFrameType_V20(int iHandle, int iType)
{
    LOG_INFO("[iHandle=%d, iType=%d]QV_SetDecodeFrameType_V20 is called.", iHandle, iType);
    return SetDecodeFrameType(iHandle, iType);
}

int QV_ThrowBFrame(int iHandle, unsigned int uBFrameNum)
{
    LOG_INFO("[iHandle=%d, uBFrameNum=%u] QV_ThrowBFrame Called!", iHandle, uBFrameNum);
    return WithPlayerOr(0, iHandle, [&](CPlayerManager& player) { return player.ThrowBFrame(uBFrameNum); });
}

int QV_RefreshPlay(int iHandle)
{
    LOG_DEBUG("[iHandle=%d] QV_RefreshPlay Called!", iHandle);
    return WithPlayerOr(0, iHandle, [](CPlayerManager& player) { return player.RefreshPlay(); });
}

int QV_SetDecoderBuffer(int iHandle, int iBufferSize)
{
    LOG_INFO("[iHandle=%d, iBufferSize=%d] QV_SetDecoderBuffer Called.", iHandle, iBufferSize);
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.SetDecoderBuffer(iBufferSize); });
}

void QV_SetGlobalRtspTimeout(int iHandle, unsigned int timeout)
{
    LOG_INFO("[iHandle=%d, timeout=%u] QV_SetGlobalRtspTimeout Called!", iHandle, timeout);
    // The export answers nothing.
    static_cast<void>(
        WithPlayer(iHandle, [&](CPlayerManager& player) { player.SetGlobalRtspTimeout(static_cast<int>(timeout)); }));
}

int QV_ForceIFrame(int iHandle)
{
    LOG_INFO("[iHandle=%d] QV_ForceIFrame Called!", iHandle);
    return WithPlayer(iHandle, [](CPlayerManager& player) { return player.ForceIFrame(); });
}
