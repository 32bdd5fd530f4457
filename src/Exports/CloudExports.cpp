#include "Base/StringUtil.h"
#include "Base/TimeUtil.h"
#include "Exports/CallFrame.h"
#include "StreamPath/CloudLogin.h"

#include <cinttypes>
#include <cstring>

using namespace QuorvidPluginManager;
using Base::BoundedText;

namespace
{

int StartKwomo(const char* call, int handle, const KwomoPlayBackParam& request)
{
    constexpr size_t kZoneColon = 26; // In "2024-01-01T08:00:00.000+08:00".
    const std::string beginTime = BoundedText(request.szBeginTime);
    if (beginTime.size() <= kZoneColon || beginTime[kZoneColon] != ':' || !Base::TimeUtil::NamesInstant(beginTime))
    {
        return RefuseTimeText(call, handle, beginTime, "params error!");
    }
    return WithPlayer(handle, [&](CPlayerManager& player) { return player.PlayBackByKwomo(request); });
}

/// The fields that both Kwomo starts read, for the log.
std::string DescribeCamera(int handle, const KwomoPlayBackParam& request)
{
    return Base::Format(
        "iHandle=%d, hHandle=%" PRIu64 ", iChannelNo=%d, szDevSerial=%s, hasSafeKey=%d, szBeginTime=%s, "
        "szEndTime=%s",
        handle, request.hHandle, request.iChannelNo, BoundedText(request.szDevSerial).c_str(),
        request.szSafeKey[0] != '\0', BoundedText(request.szBeginTime).c_str(), BoundedText(request.szEndTime).c_str());
}

std::string DescribeRecord(const KwomoRecordInfo& record)
{
    return Base::Format("iRecType=%d, szServerIp=%s, iServerPort=%d, iFileType=%d, iVideoType=%d, istorageVersion=%d, "
                        "hasKeyChecksum=%d, iRecordType=%d, ifinterval=%d, iBusType=%d, iSpaceId=%d",
                        record.iRecType, BoundedText(record.szServerIp).c_str(), record.iServerPort, record.iFileType,
                        record.iVideoType, record.istorageVersion, record.szKeyChecksum[0] != '\0', record.iRecordType,
                        record.ifinterval, record.iBusType, record.iSpaceId);
}

} // namespace

int QV_LoginDevice(const QVLoginParam* pParam, int64_t* ploginID)
{
    if (pParam == nullptr)
    {
        LOG_INFO("QV_LoginDevice is called.");
        return QV_ERR_PARAMS;
    }
    LOG_INFO("[iPort=%d, szDeviceIP=%s, szDeviceUserNameLen=%zu, ploginID=%p]QV_LoginDevice is called.%s",
             pParam->iPort, BoundedText(pParam->szDeviceIP).c_str(), BoundedText(pParam->szDeviceUserName).size(),
             static_cast<void*>(ploginID), ploginID == nullptr ? " ploginID == NULL." : "");
    return WithoutThrowing([&] { return LoginDevice(*pParam, ploginID); });
}

int QV_LogOutDevice(int64_t iLoginID)
{
    LOG_INFO("[iLoginID=%" PRId64 "]QV_LogOutDevice is called.", iLoginID);
    return WithoutThrowing([&] { return LogOutDevice(iLoginID); });
}

int QV_StartCloudPlayBack(int iHandle, const QVBackCloudParam* pParam)
{
    if (pParam == nullptr)
    {
        return RefuseNullRecord(__func__, iHandle);
    }
    const QVBackCloudParam& request = *pParam;
    LOG_INFO("[iHandle=%d, hHandle=%" PRIu64 ", iLen=%d, eStreamMode=%d, iLoginID=%" PRId64 ", iStreamControl=%d, "
             "IsClearDecoderBuffer=%d, IsCheckDecoderFinish=%d, pBeginTime=%s, pEndTime=%s, iDStreamType=%d, "
             "IsSmallEagleEyeAbility=%d, bRecord=%d, bReverse=%d, iThreads=%d, szDeviceUserNameLen=%zu] "
             "first video optimize - QV_StartCloudPlayBack Called!",
             iHandle, request.hHandle, request.iLen, request.eStreamMode, request.iLoginID, request.iStreamControl,
             request.IsClearDecoderBuffer, request.IsCheckDecoderFinish, BoundedText(request.pBeginTime).c_str(),
             BoundedText(request.pEndTime).c_str(), request.iDStreamType, request.IsSmallEagleEyeAbility,
             request.bRecord, request.bReverse, request.iThreads, BoundedText(request.szDeviceUserName).size());

    const bool isDownload = request.eStreamMode == 0 && request.bRecord == 1;
    if (request.pBeginTime[0] == '\0' ? !isDownload : !IsTimeText(request.pBeginTime))
    {
        return RefuseTimeText(__func__, iHandle, BoundedText(request.pBeginTime));
    }
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.StartCloudPlayBack(request); });
}

int QV_StopCloudBack(int iHandle)
{
    LOG_INFO("[iHandle=%d] QV_StopCloudBack is called!", iHandle);
    return WithPlayer(iHandle, [](CPlayerManager& player) { return player.StopCloudPlayBack(); });
}

int QV_SetTokenParamsKwomo(int iHandle, const char* pToken, unsigned int ulen)
{
    LOG_INFO("[iHandle=%d, ulen=%u] QV_SetTokenParamsKwomo Called!", iHandle, ulen);
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.SetTokenParamsKwomo(pToken); });
}

int QV_StartPlayBackKwomo(int iHandle, const KwomoPlayBackParam* pParam)
{
    if (pParam == nullptr)
    {
        return RefuseNullRecord(__func__, iHandle);
    }
    // The record of an older host ends after its times.
    KwomoPlayBackParam request = kDefaultKwomoPlayBackParam;
    std::memcpy(&request, pParam, offsetof(KwomoPlayBackParam, iEnableKwomoMsgCallback));
    LOG_INFO("[%s] QV_StartPlayBackKwomo Called!", DescribeCamera(iHandle, request).c_str());
    return StartKwomo(__func__, iHandle, request);
}

int QV_StartPlayBackKwomoEx(int iHandle, const KwomoPlayBackParam* pParam, int64_t /*llReserved*/, int /*iReserved*/)
{
    if (pParam == nullptr)
    {
        return RefuseNullRecord(__func__, iHandle);
    }
    const KwomoPlayBackParam& request = *pParam;
    LOG_INFO("[%s, iEnableKwomoMsgCallback=%d, iKwomoPlaybackSearchType=%d, IsClearDecoderBuffer=%d, "
             "IsCheckDecoderFinish=%d, enumStreamType=%d, enumProtocolType=%d, bReverse=%d, IsSmallEagleEyeAbility=%d, "
             "%s] QV_StartPlayBackKwomoEx Called!",
             DescribeCamera(iHandle, request).c_str(), request.iEnableKwomoMsgCallback,
             request.iKwomoPlaybackSearchType, request.IsClearDecoderBuffer, request.IsCheckDecoderFinish,
             request.enumStreamType, request.enumProtocolType, request.bReverse, request.IsSmallEagleEyeAbility,
             DescribeRecord(request.stRecordInfo).c_str());
    return StartKwomo(__func__, iHandle, request);
}
