/*
 * Starts and stops live video on the player that an integer handle names. A start function logs
 * its arguments, refuses those it can test here, and passes the rest to one CPlayerManager method
 * through WithPlayer, whose result is the answer to the host. A null record is refused before the
 * log line, because that line already reads the record's fields. The lambdas hold references to
 * the caller's arguments, so they are meant to run before the export returns.
 */
#include "Exports/CallFrame.h"

#include "Base/StringUtil.h"

using namespace QuorvidPluginManager;
using Base::BoundedText;
using Base::TextOrEmpty;

namespace
{

// Narrows a window handle to fit the %u of the log lines; the player still receives the full
// value. With a 32-bit unsigned, window 0x100000005 is logged as 5, so two windows can look alike
// in the log.
unsigned LowBits(QVWindow window)
{
    return static_cast<unsigned>(window);
}

} // namespace

int QV_StartRealPlay(int iHandle, const QVRealStreamParam* pParam)
{
    if (pParam == nullptr)
    {
        return RefuseNullRecord(__func__, iHandle);
    }
    // The device user name goes in as a length only, so the log shows whether one was given
    // without showing the name itself.
    LOG_INFO(
        "[iHandle=%d, hHandle=%u, eStreamMode=%d, LoginID=%d, noChannel=%u, enumStreamType=%d, enumProtocolType=%d, "
        "szDeviceUserName length=%zu, IsSmallEagleEyeAbility=%d, pUrl=%s, iUrlLen=%d] "
        "first video optimize - QV_StartRealPlay Called!",
        iHandle, LowBits(pParam->hHandle), pParam->eStreamMode, pParam->LoginID, pParam->noChannel,
        pParam->enumStreamType, pParam->enumProtocolType, BoundedText(pParam->szDeviceUserName).size(),
        pParam->IsSmallEagleEyeAbility, TextWithin(pParam->pUrl, pParam->iUrlLen).c_str(), pParam->iUrlLen);
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.PlayVideo(*pParam); });
}

int QV_StartRealPlayPXG(int iHandle, const QVPxgRealStreamParam* pParam)
{
    if (pParam == nullptr)
    {
        return RefuseNullRecord(__func__, iHandle);
    }
    // pszDestIp goes through TextOrEmpty because a null pointer for %s is undefined behaviour. The
    // strings built for this call are temporaries, so their c_str() pointers must not be kept past
    // it.
    LOG_INFO("[iHandle=%d, hHandle=%u, pUrl=%s, iUrlLen=%d, eStreamMode=%d, iTransMethod=%d, pszDestIp=%s, nPort=%hu, "
             "strLocalIP=%s, strUserAgent=%s, szDeviceUserName length=%zu] QV_StartRealPlayPXG Called!",
             iHandle, LowBits(pParam->hHandle), TextWithin(pParam->pUrl, pParam->iUrlLen).c_str(), pParam->iUrlLen,
             pParam->eStreamMode, pParam->iTransMethod, TextOrEmpty(pParam->pszDestIp), pParam->nPort,
             BoundedText(pParam->strLocalIP).c_str(), BoundedText(pParam->strUserAgent).c_str(),
             BoundedText(pParam->szDeviceUserName).size());
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.PlayVideoByPXG(*pParam); });
}

int QV_StartRealPlayMQC(int iHandle, QVWindow hHandle, const char* pStreamParam, int iParamLen)
{
    // Logged before the check below, so a refused call leaves a trace too. TextWithin therefore
    // also meets a null text or a length below 1 here.
    LOG_INFO("[iHandle=%d,hHandle=%u,pStreamParam=%s,iParamLen=%d]QV_StartRealPlayMQC Called!%s", iHandle,
             LowBits(hHandle), TextWithin(pStreamParam, iParamLen).c_str(), iParamLen,
             pStreamParam == nullptr ? " pStreamParam is NULL." : "");
    // A negative handle is refused here already, before WithPlayer sees it. A length of 0 is
    // refused even when the text is not null.
    if (iHandle < 0 || pStreamParam == nullptr || iParamLen <= 0)
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(iHandle,
                      [&](CPlayerManager& player) { return player.PlayVideoByMQC(hHandle, pStreamParam, iParamLen); });
}

int QV_StartRealPlayKwomo(int iHandle, const QVKwomoRealStreamParam* pParam)
{
    if (pParam == nullptr)
    {
        return RefuseNullRecord(__func__, iHandle);
    }
    LOG_INFO("[iHandle=%d, hHandle=%u, iChannelNo=%d, szDevSerial=%s, iVideoLevel=%d] QV_StartRealPlayKwomo Called!",
             iHandle, LowBits(pParam->hHandle), pParam->iChannelNo, BoundedText(pParam->szDevSerial).c_str(),
             pParam->iVideoLevel);
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.PlayVideoByKwomo(*pParam); });
}

int QV_StartRealPlayMuticast(int iHandle, QVWindow hHandle, int muticasType, const char* muticast_stream_json)
{
    // The JSON comes without a length, so only its address is logged, which also works for null.
    LOG_INFO("[iHandle=%d,hHandle=%u,muticasType=%d,muticast_stream_json=%p]QV_StartRealPlayMuticast Called!.", iHandle,
             LowBits(hHandle), muticasType, Address(muticast_stream_json));
    // Both ends of the range are allowed. The test relies on the multicast types being consecutive
    // numbers from client to device, so a new type outside that range is refused until this line
    // changes.
    if (muticast_stream_json == nullptr || muticasType < QV_MULTICAST_BY_CLIENT || muticasType > QV_MULTICAST_BY_DEVICE)
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        return player.PlayVideoByMultiCast(hHandle, muticasType, muticast_stream_json);
    });
}

int QV_StopRealPlay(int iHandle)
{
    LOG_INFO("[iHandle=%d] QV_StopRealPlay Called!", iHandle);
    return WithPlayer(iHandle, [](CPlayerManager& player) { return player.StopPlayVideo(); });
}

int QV_StartPlayHandle(int iHandle, QVWindow hWnd)
{
    LOG_INFO("[iHandle=%d]QV_StartPlayHandle is called!", iHandle);
    // The window is not part of the log line above; it goes straight to the player.
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.StartPlayHandle(hWnd); });
}
