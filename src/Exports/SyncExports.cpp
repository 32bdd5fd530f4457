/*
 * Joins players into sync groups and steers a whole group at once. Calls about one player take its
 * handle and go through WithPlayer, while calls about a group take a group index and go to static
 * methods of CPlayerManager, with no player looked up here. The group calls are wrapped in
 * WithoutThrowing instead, so that an exception does not cross the exported boundary. A player is
 * added to a group by its handle, and from then on the group is addressed by its index.
 */
#include "Exports/CallFrame.h"

#include "Base/StringUtil.h"

using namespace QuorvidPluginManager;
using Base::BoundedText;

int QV_AddToSyncGroup(int iHandle, int iGroupIndex)
{
    LOG_INFO("[iHandle=%d, iGroupIndex=%d] QV_AddToSyncGroup is called!", iHandle, iGroupIndex);
    // The same player call as in QV_AddToSyncGroupEx with bSync false, so a change to joining
    // affects both exports.
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.AddToSyncGroup(iGroupIndex, false); });
}

int QV_AddToSyncGroupEx(int iHandle, int iGroupIndex, bool bSync)
{
    LOG_INFO("[iHandle=%d, iGroupIndex=%d, bSync:%d] QV_AddToSyncGroupEx is called!", iHandle, iGroupIndex, bSync);
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.AddToSyncGroup(iGroupIndex, bSync); });
}

int QV_QuitSyncGroup(int iHandle)
{
    LOG_INFO("[iHandle=%d] QV_QuitSyncGroup is called!", iHandle);
    return WithPlayer(iHandle, [](CPlayerManager& player) { return player.QuitSyncGroup(); });
}

int QV_IsInSyncGroup(int iHandle)
{
    LOG_DEBUG("[iHandle=%d] QV_IsInSyncGroup is called!", iHandle);
    // The player's yes or no becomes exactly 1 or 0. A call that finds no player gets WithPlayer's
    // own answer, so a host should compare with 1 and not just test for nonzero.
    return WithPlayer(iHandle, [](CPlayerManager& player) { return player.IsInSyncGroup() ? 1 : 0; });
}

int QV_SetSupplementaryTimeZone(int iHandle, int iTimeZone)
{
    LOG_INFO("[iHandle=%d, iTimeZone=%d] QV_SetSupplementaryTimeZone is called!", iHandle, iTimeZone);
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.SetSupplementaryTimeZone(iTimeZone); });
}

int QV_GetSupplementaryTimeZone(int iHandle, int* pTimeZone)
{
    LOG_INFO("[iHandle=%d, pTimeZone=%p] QV_GetSupplementaryTimeZone is called!", iHandle, Address(pTimeZone));
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        // The pointer is checked inside the lambda, so a bad handle is answered before a null
        // pTimeZone.
        return pTimeZone != nullptr ? player.GetSupplementaryTimeZone(pTimeZone) : QV_ERR_PARAMS;
    });
}

int QV_Sync_SeekByTime_V40(int iGroupIndex, const SeekTimeParam* pParam)
{
    if (pParam == nullptr)
    {
        // The group index takes the place of the handle here, so the number reported for a refused
        // group call is a group and not a player.
        return RefuseNullRecord(__func__, iGroupIndex);
    }
    // The wrapper starts before the log line because the url and time strings are built first, and
    // building them can throw.
    return WithoutThrowing([&] {
        // Url and time are built once and used for both the log and the seek, so the log shows
        // exactly what the group is asked to do.
        const std::string url = SeekUrlOf(*pParam);
        const std::string time = BoundedText(pParam->pBeginTime);
        LOG_INFO("[iGroupIndex:%d, pUrl=%s, iUrlLen=%d, pBeginTime=%s, pEndTime=%s] QV_Sync_SeekByTime_V40 is called!",
                 iGroupIndex, url.c_str(), pParam->iUrlLen, time.c_str(), BoundedText(pParam->pEndTime).c_str());
        // Only the begin time and the url go on. The end time of the record appears in the log but
        // does not take part in the seek.
        return CPlayerManager::Sync_SeekByTimeV40(iGroupIndex, time, url);
    });
}

int QV_Sync_ChangeModeV20(int iGroupIndex, const ChangeParamV20* pParam)
{
    if (pParam == nullptr)
    {
        return RefuseNullRecord(__func__, iGroupIndex);
    }
    LOG_INFO("[iGroupIndex=%d, %s] QV_Sync_ChangeModeV20 Called.", iGroupIndex, ChangeForLog(*pParam).c_str());
    // The mode and the speed are the only two fields of the record that are passed on.
    return WithoutThrowing(
        [&] { return CPlayerManager::Sync_ChangeModeV20(iGroupIndex, pParam->iMode, pParam->iSpeed); });
}

int QV_Sync_GetPictureDataV20(int iGroupIndex, const GetPictureParamV20* pParam, char* szBuffer,
                              unsigned int iBufferSize, unsigned int* pDataSize)
{
    if (pParam == nullptr)
    {
        return RefuseNullRecord(__func__, iGroupIndex);
    }
    LOG_INFO("[iGroupIndex=%d,%s,szBuffer=%p,iBufferSize=%u,pDataSize=%p] QV_Sync_GetPictureDataV20 Called!",
             iGroupIndex, FetchForLog(*pParam).c_str(), Address(szBuffer), iBufferSize, Address(pDataSize));
    // Each member fetches into no buffer of the host's, so the one type that fills that buffer has no meaning here.
    if (pParam->iDatatype == QV_FETCH_ONLY)
    {
        return QV_ERR_PARAMS;
    }
    return WithoutThrowing([&] {
        // The url is cut to its stated length here and passed beside the record, so the group call
        // has a bounded copy and need not measure the record's own pointer.
        return CPlayerManager::Sync_GetPictureDataV20(iGroupIndex, *pParam, TextWithin(pParam->pUrl, pParam->iUrlLen));
    });
}

int QV_Sync_FrameEx(int iGroupIndex, bool bReverse, int iState, int iMode)
{
    LOG_INFO("[iGroupIndex=%d, bReverse:%d, iState:%d, iMode:%d] QV_Sync_FrameEx is called!", iGroupIndex, bReverse,
             iState, iMode);
    // The flag is turned round: the host says whether to step backwards, and the group call takes
    // the opposite. A bReverse of true arrives as false.
    return WithoutThrowing([&] { return CPlayerManager::Sync_FrameEx(iGroupIndex, !bReverse, iState, iMode); });
}

int QV_Sync_Pause(int iGroupIndex, bool bPause)
{
    LOG_INFO("[iGroupIndex=%d, bPause=%d] QV_Sync_Pause Called!", iGroupIndex, bPause);
    // One flag covers both directions: true pauses the group and false lets it go on.
    return WithoutThrowing([&] { return CPlayerManager::Sync_Pause(iGroupIndex, bPause); });
}

int QV_Sync_SetSpeed_V20(int iGroupIndex, int speed, int iDecodeType, int iThrowFrame)
{
    LOG_INFO("[iGroupIndex=%d, speed=%d, iDecodeType=%d, iThrowFrame=%d] QV_Sync_SetSpeed_V20 Called!", iGroupIndex,
             speed, iDecodeType, iThrowFrame);
    // The speed, decode type and frame setting are passed on unchecked, in the host's order, so
    // swapping two of these ints would still compile.
    return WithoutThrowing([&] { return CPlayerManager::Sync_SetSpeed(iGroupIndex, speed, iDecodeType, iThrowFrame); });
}

int QV_SetSyncPlayConfig(int iGroupIndex, int nSyncConfigType, bool bTrue)
{
    LOG_INFO("[iGroupIndex=%d, nSyncConfigType=%d, bTrue=%d] QV_SetSyncPlayConfig Called!", iGroupIndex,
             nSyncConfigType, bTrue);
    return WithoutThrowing([&] { return CPlayerManager::SetSyncPlayConfig(iGroupIndex, nSyncConfigType, bTrue); });
}
