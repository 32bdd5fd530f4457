/*
 * Starts playback in three further ways: from a record, from a parameter text, or from a JSON
 * configuration. All three end in one player method called through WithPlayer, but they differ in
 * what they check first. The record form tests for null and for its begin time before a player is
 * looked up, the parameter text goes to the player as it came, and the JSON is tested once a
 * player is there.
 */
#include "Base/StringUtil.h"
#include "Exports/CallFrame.h"

#include <cinttypes>

using namespace QuorvidPluginManager;
using Base::BoundedText;
using Base::TextOrEmpty;

int QV_StartPlayBackPXG(int iHandle, const QVPxgBackStreamParam* pParam)
{
    if (pParam == nullptr)
    {
        return RefuseNullRecord(__func__, iHandle);
    }
    // The reference may be formed only after the null check above, and the lambda at the end
    // captures it.
    const QVPxgBackStreamParam& request = *pParam;
    LOG_INFO("[iHandle=%d, hHandle=%" PRIu64
             ", pUrl=%s, iUrlLen=%d, IsSmallEagleEyeAbility=%d, IsClearDecoderBuffer=%d, "
             "IsCheckDecoderFinish=%d, IsDownload=%d, ePxgStreamMode=%d, iTransMethod=%d, pszDestIp=%s, nPort=%u, "
             "strLocalIP=%s, strUserAgent=%s, szDeviceUserNameLen=%zu] QV_StartPlayBackPXG Called!",
             iHandle, request.hHandle, TextWithin(request.pUrl, request.iUrlLen).c_str(), request.iUrlLen,
             request.IsSmallEagleEyeAbility, request.IsClearDecoderBuffer, request.IsCheckDecoderFinish,
             request.IsDownload, request.ePxgStreamMode, request.iTransMethod, TextOrEmpty(request.pszDestIp),
             request.nPort, BoundedText(request.strLocalIP).c_str(), BoundedText(request.strUserAgent).c_str(),
             BoundedText(request.szDeviceUserName).size());
    LOG_INFO("[iHandle=%d, stBeginTime=%s, stEndTime=%s] QV_StartPlayBackPXG Called!", iHandle,
             TimeForLog(request.stBeginTime).c_str(), TimeForLog(request.stEndTime).c_str());
    // This start looks only at the time record, whereas the starts that use AcceptTimes let a text
    // take its place. The refusal logs the rejected time and supplies the answer itself.
    if (!IsTimeRecord(request.stBeginTime))
    {
        return RefuseTimeText(__func__, iHandle, TimeForLog(request.stBeginTime));
    }
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.PlayBackByPXG(request); });
}

int QV_StartPlayBackMQC(int iHandle, QVWindow hHandle, const char* pStreamParam, int iParamLen)
{
    LOG_INFO("[iHandle=%d, hHandle=%" PRIu64 ", pStreamParam=%s, iParamLen=%d] QV_StartPlayBackMQC Called!", iHandle,
             hHandle, TextWithin(pStreamParam, iParamLen).c_str(), iParamLen);
    // The player's PlayBackByMQC gets the text and length exactly as the host gave them, null and
    // 0 included. QV_StartRealPlayMQC, in contrast, refuses those itself.
    return WithPlayer(iHandle,
                      [&](CPlayerManager& player) { return player.PlayBackByMQC(hHandle, pStreamParam, iParamLen); });
}

int QV_StartPlayGeneral(int iHandle, const char* GeneralConfig_json, int lenth)
{
    // The text can hold a key, and is not logged.
    LOG_INFO("[iHandle=%d, lenth=%d] QV_StartPlayGeneral Called!%s", iHandle, lenth,
             GeneralConfig_json == nullptr ? " GeneralConfig_json is NULL." : "");
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        // Checked inside the lambda, so a bad handle is answered before a bad text. A lenth of 0
        // or less ends the test at once, without a call to HasLength, and gives QV_ERR_PARAMS.
        const bool whole = lenth > 0 && Base::HasLength(GeneralConfig_json, lenth);
        return whole ? player.StartPlayGeneral(GeneralConfig_json) : QV_ERR_PARAMS;
    });
}
