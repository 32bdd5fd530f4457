/*
 * Starts and stops picture fetching and copies fetched pictures into a buffer of the host. The
 * calls with a record refuse a null one first, then log, and the two fetch calls go on to check
 * the buffer, the fetch type and the seek time before a player is looked up. They differ in the
 * buffer: QV_GetPictureData needs it for both fetch types, while QV_GetPictureDataV20 needs it
 * only for QV_FETCH_ONLY.
 */
#include "Exports/CallFrame.h"

#include "Base/StringUtil.h"

#include <cinttypes>

using namespace QuorvidPluginManager;
using Base::BoundedText;

namespace
{

bool IsFetchKind(int dataType)
{
    return dataType == QV_FETCH_ONLY || dataType == QV_FETCH_AND_SHOW;
}

// The size pointer is part of the test because the fetch reports the length of its data through
// it. A buffer of size 0 counts as no buffer.
bool IsBuffer(const char* buffer, unsigned size, const unsigned* dataSize)
{
    return buffer != nullptr && size != 0 && dataSize != nullptr;
}

} // namespace

int QV_StartPicture(int iHandle, uint64_t iLoginID, const StartPictureParam* pParam)
{
    if (pParam == nullptr)
    {
        return RefuseNullRecord(__func__, iHandle);
    }
    // The cloud's camera is its record key, which is a secret.
    const std::string camera =
        pParam->iTransMode == QV_PICTURE_CLOUD ? "" : TextWithin(pParam->cCameraID, pParam->iLen);
    LOG_INFO(
        "[iHandle=%d, iLoginID:%" PRIu64
        ", cCameraID:%s, iLen:%d, iTransMode:%d, iTokenLen:%d, begin_time:%s, end_time:%s, "
        "data_type:%u, rec_type:%s, pic_type=%d, pic_width=%d, pic_hight=%d, frame_type=%d] QV_StartPicture Called!",
        iHandle, iLoginID, camera.c_str(), pParam->iLen, pParam->iTransMode, pParam->iTokenLen,
        BoundedText(pParam->begin_time).c_str(), BoundedText(pParam->end_time).c_str(), pParam->data_type,
        BoundedText(pParam->rec_type).c_str(), pParam->pic_type, pParam->pic_width, pParam->pic_hight,
        pParam->frame_type);
    // The host's unsigned login id becomes signed for the player with its bits unchanged, so
    // 18446744073709551615 arrives as -1. The log line above prints the unsigned value.
    return WithPlayer(
        iHandle, [&](CPlayerManager& player) { return player.StartPicture(static_cast<int64_t>(iLoginID), *pParam); });
}

int QV_StopPicture(int iHandle, int iDatatype)
{
    LOG_INFO("[iHandle=%d,iDatatype=%d] QV_StopPicture Called!", iHandle, iDatatype);
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.StopPicture(iDatatype); });
}

int QV_GetPictureData(int iHandle, const GetPictureParam* pParam, char* szBuffer, unsigned int iBufferSize,
                      unsigned int* pDataSize)
{
    if (pParam == nullptr)
    {
        return RefuseNullRecord(__func__, iHandle);
    }
    LOG_INFO("[iHandle=%d,iDatatype=%d,pSeekTime=%s,szBuffer=%p,iBufferSize=%u,pDataSize=%p] QV_GetPictureData Called!",
             iHandle, pParam->iDatatype, BoundedText(pParam->pSeekTime).c_str(), Address(szBuffer), iBufferSize,
             Address(pDataSize));
    // The tests stop at the first failure, so the seek time is examined only when the buffer and
    // the type are good. IsBuffer is also what allows the dereference of pDataSize below.
    if (!IsBuffer(szBuffer, iBufferSize, pDataSize) || !IsFetchKind(pParam->iDatatype) ||
        !AcceptTimeText(__func__, iHandle, pParam->pSeekTime))
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        return player.GetPictureData(*pParam, {szBuffer, iBufferSize}, *pDataSize);
    });
}

int QV_GetPictureDataV20(int iHandle, GetPictureParamV20* pParam, char* szBuffer, unsigned int iBufferSize,
                         unsigned int* pDataSize)
{
    if (pParam == nullptr)
    {
        return RefuseNullRecord(__func__, iHandle);
    }
    LOG_INFO("[iHandle=%d,%s,szBuffer=%p,iBufferSize=%u,pDataSize=%p] QV_GetPictureDataV20 Called!", iHandle,
             FetchForLog(*pParam).c_str(), Address(szBuffer), iBufferSize, Address(pDataSize));
    // For QV_FETCH_AND_SHOW the buffer test is skipped, so szBuffer and pDataSize may both be null
    // from here on. That is why the player gets pDataSize as a pointer here, and not as a
    // reference as in QV_GetPictureData.
    if ((pParam->iDatatype == QV_FETCH_ONLY && !IsBuffer(szBuffer, iBufferSize, pDataSize)) ||
        !IsFetchKind(pParam->iDatatype) || !AcceptTimeText(__func__, iHandle, pParam->pSeekTime))
    {
        return QV_ERR_PARAMS;
    }
    // A null buffer must give an empty span whatever size the host claims: null with iBufferSize
    // 4096 becomes a span of 0 bytes.
    const std::span buffer(szBuffer, szBuffer != nullptr ? iBufferSize : 0);
    return WithPlayer(iHandle,
                      [&](CPlayerManager& player) { return player.GetPictureDataV20(*pParam, buffer, pDataSize); });
}
