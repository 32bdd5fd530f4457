/*
 * Starts and stops recorded playback and plain streams for one player. The three starts follow the
 * same path: refuse a null record, log its fields, let AcceptTimes judge the begin time, then hand
 * the record to the player through WithPlayer. AcceptTimes is a template because the three record
 * types differ but share the names of their time fields. The begin time can come as a text or as a
 * time record, and the text wins when both are given.
 */
#include "Exports/CallFrame.h"

#include "Base/StringUtil.h"

using namespace QuorvidPluginManager;
using Base::BoundedText;

namespace
{

/// The second entry line of a start, and its check of the begin time, which may be empty. Without a text the record
/// counts.
template <typename Request>
bool AcceptTimes(const char* call, int handle, const Request& request, const char* words)
{
    // Logged before the check, so the times of a refused start can be seen too. The end time is
    // only logged here; the begin time alone decides the answer.
    LOG_INFO("[iHandle=%d, stBeginTime=%s, stEndTime=%s] %s Called!", handle, TimeForLog(request.stBeginTime).c_str(),
             TimeForLog(request.stEndTime).c_str(), call);
    // One look at the first character chooses the source. With a pBeginTime of "" the time record
    // is checked, and with a text the record is not looked at, even if the text is then refused.
    if (request.pBeginTime[0] != '\0')
    {
        return AcceptTimeText(call, handle, request.pBeginTime, words);
    }
    // Reached only without a text, so a start that fills in neither form is judged by its time
    // record alone.
    if (!IsTimeRecord(request.stBeginTime))
    {
        // The caller answers false.
        static_cast<void>(RefuseTimeText(call, handle, TimeForLog(request.stBeginTime), words));
        return false;
    }
    return true;
}

// Writes the conversion settings as a separate entry. The name of QV_StartPlayBackEx is fixed in
// the text, so another export that used this helper would be logged under the wrong name.
void LogConversion(int handle, const QVBackStreamParam& request)
{
    LOG_INFO("[iHandle=%d, bEnablePlayConvert=%d, byStreamType=%d, byResolution=%d, byBitrateType=%d, byPicQuality=%d, "
             "dwVideoBitrate=%u, dwVideoFrameRate=%u, wIntervalFrameI=%d, byIntervalBPFrame=%d, byres1=%d, "
             "byVideoEncType=%d, byAudioEncType=%d, byVideoEncComplexity=%d, byEnableSvc=%d, byFormatType=%d, "
             "byAudioBitRate=%d, byStreamSmooth=%d, byAudioSamplingRate=%d, bySmartCodec=%d, byDepthMapEnable=%d, "
             "wAverageVideoBitrate=%d] QV_StartPlayBackEx Called!",
             handle, request.bEnablePlayConvert, request.byStreamType, request.byResolution, request.byBitrateType,
             request.byPicQuality, request.dwVideoBitrate, request.dwVideoFrameRate, request.wIntervalFrameI,
             request.byIntervalBPFrame, request.byres1, request.byVideoEncType, request.byAudioEncType,
             request.byVideoEncComplexity, request.byEnableSvc, request.byFormatType, request.byAudioBitRate,
             request.byStreamSmooth, request.byAudioSamplingRate, request.bySmartCodec, request.byDepthMapEnable,
             request.wAverageVideoBitrate);
}

} // namespace

int QV_StartPlayBack(int iHandle, const QVPlayBackParam* pParam)
{
    if (pParam == nullptr)
    {
        return RefuseNullRecord(__func__, iHandle);
    }
    LOG_INFO("[iHandle=%d, hHandle=%u, pUrl=%s, iUrlLen=%d, pBeginTime=%s, pEndTime=%s, eStreamMode=%d, "
             "IsSmallEagleEyeAbility=%d, bReverse=%d, szDeviceUserName length=%zu, IsClearDecoderBuffer=%d, "
             "IsCheckDecoderFinish=%d] QV_StartPlayBack Called!",
             iHandle, static_cast<unsigned>(pParam->hHandle), TextWithin(pParam->pUrl, pParam->iUrlLen).c_str(),
             pParam->iUrlLen, BoundedText(pParam->pBeginTime).c_str(), BoundedText(pParam->pEndTime).c_str(),
             pParam->eStreamMode, pParam->IsSmallEagleEyeAbility, pParam->bReverse,
             BoundedText(pParam->szDeviceUserName).size(), pParam->IsClearDecoderBuffer, pParam->IsCheckDecoderFinish);
    // Of the three starts, this is the one that insists on a url here. QV_StartPlayBackEx and
    // QV_StartStream have no such test and leave the url to the player.
    if (!Base::HasLength(pParam->pUrl, pParam->iUrlLen))
    {
        LOG_WARN(QV_ERR_PARAMS, "[ihandle=%d] QV_StartPlayBack parame error.", iHandle);
        return QV_ERR_PARAMS;
    }
    // The last argument is the wording for a refusal, and each start passes its own. The answer to
    // the host is QV_ERR_PARAMS in all three.
    if (!AcceptTimes(__func__, iHandle, *pParam, "parame error."))
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.PlayBack(*pParam); });
}

int QV_StartPlayBackEx(int iHandle, const QVBackStreamParam* pParam)
{
    if (pParam == nullptr)
    {
        return RefuseNullRecord(__func__, iHandle);
    }
    // First of three entries for one call: the stream settings here, the conversion settings from
    // LogConversion, and the times from AcceptTimes.
    LOG_INFO("[iHandle=%d, hHandle=%u, pUrl=%s, iUrlLen=%d, eMethod=%d, iFileSize=%d, LoginID=%d, noChannel=%u, "
             "enumStreamType=%d, enumProtocolType=%d, pBeginTime=%s, pEndTime=%s, eStreamMode=%d, "
             "IsSmallEagleEyeAbility=%d, bReverse=%d, szDeviceUserName length=%zu, IsClearDecoderBuffer=%d, "
             "IsCheckDecoderFinish=%d] QV_StartPlayBackEx Called!",
             iHandle, static_cast<unsigned>(pParam->hHandle), TextWithin(pParam->pUrl, pParam->iUrlLen).c_str(),
             pParam->iUrlLen, pParam->eMethod, pParam->iFileSize, pParam->LoginID, pParam->noChannel,
             pParam->enumStreamType, pParam->enumProtocolType, BoundedText(pParam->pBeginTime).c_str(),
             BoundedText(pParam->pEndTime).c_str(), pParam->eStreamMode, pParam->IsSmallEagleEyeAbility,
             pParam->bReverse, BoundedText(pParam->szDeviceUserName).size(), pParam->IsClearDecoderBuffer,
             pParam->IsCheckDecoderFinish);
    // Comes before the time check, so the conversion settings of a start with a bad begin time are
    // logged as well.
    LogConversion(iHandle, *pParam);
    if (!AcceptTimes(__func__, iHandle, *pParam, kParamsError))
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.PlayBackEx(true, *pParam); });
}

int QV_StopPlayBack(int iHandle)
{
    LOG_INFO("[iHandle=%d] QV_StopPlayBack Called!", iHandle);
    return WithPlayer(iHandle, [](CPlayerManager& player) { return player.StopPlayBack(); });
}

int QV_StartStream(int iHandle, const QVStreamParam* pParam)
{
    if (pParam == nullptr)
    {
        return RefuseNullRecord(__func__, iHandle);
    }
    // A stream started here has no window in its log line, unlike the two playback starts. The
    // device user name is again given as a length only.
    LOG_INFO("[iHandle=%d, pUrl=%s, iUrlLen=%d, LoginID=%d, noChannel=%u, enumStreamType=%d, enumProtocolType=%d, "
             "pBeginTime=%s, pEndTime=%s, eStreamMode=%d, bReverse=%d, szDeviceUserName length=%zu, eMethod=%d, "
             "iFileSize=%d] QV_StartStream Called!",
             iHandle, TextWithin(pParam->pUrl, pParam->iUrlLen).c_str(), pParam->iUrlLen, pParam->LoginID,
             pParam->noChannel, pParam->enumStreamType, pParam->enumProtocolType,
             BoundedText(pParam->pBeginTime).c_str(), BoundedText(pParam->pEndTime).c_str(), pParam->eStreamMode,
             pParam->bReverse, BoundedText(pParam->szDeviceUserName).size(), pParam->eMethod, pParam->iFileSize);
    if (!AcceptTimes(__func__, iHandle, *pParam, "Params error!"))
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.StartStream(*pParam); });
}

int QV_StopStream(int iHandle)
{
    LOG_INFO("[iHandle=%d] QV_StopStream Called!", iHandle);
    // Calls StopStream and not StopPlayBack, so a host must pair each stop with its own kind of
    // start.
    return WithPlayer(iHandle, [](CPlayerManager& player) { return player.StopStream(); });
}
