#include "Exports/CallFrame.h"

#include "Base/StringUtil.h"
#include "PlayerCore/Environment.h"
#include "PlayerCore/OptimizeMark.h"

using namespace QuorvidPluginManager;
using Base::TextOrEmpty;

namespace
{

constexpr int kLeastNetworkPerformance = -1;
constexpr int kGreatestNetworkPerformance = 45;
constexpr unsigned kLongestDelayMs = 10000;
constexpr int kCapabilityBits = 0b111;
constexpr int kSoftwareEngine = 1;
constexpr int kGpuEngine = 2;

/// The calls for signed streams tell no failed lookup from another.
template <typename Call>
int WithSigningPlayer(bool argumentsAreGood, int handle, Call call)
{
    const int result = WithPlayerIf(argumentsAreGood, handle, call);
    return result == QV_ERR_NOT_INITIALISED ? QV_ERR_INVALID_HANDLE : result;
}

} // namespace

int QV_SetGeneralConfig(int iHandle, const char* GeneralConfig_json, int lenth)
{
    LOG_INFO("[iHandle=%d, lenth=%d] QV_SetGeneralConfig Called!", iHandle, lenth);
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        if (lenth < 1 || !Base::HasLength(GeneralConfig_json, lenth))
        {
            return QV_ERR_PARAMS;
        }
        return player.SetGeneralConfig(GeneralConfig_json);
    });
}

int QV_SetTokenParams(int iHandle, const char* usrmsg, unsigned int ulen)
{
    LOG_INFO("[iHandle=%d, ulen=%u] QV_SetTokenParams Called!", iHandle, ulen);
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.SetTokenParams(usrmsg, ulen); });
}

void QV_SetNetWorkPerfor(int iHandle, int ePerfor)
{
    LOG_INFO("[iHandle=%d, ePerfor=%d] QV_SetNetWorkPerfor is called!", iHandle, ePerfor);
    // The export answers nothing.
    static_cast<void>(
        WithPlayer(iHandle, [](CPlayerManager& player) { player.SetNetWorkPerfor(kDefaultNetworkPerformance); }));
}

void QV_SetNetWorkPerfor_V20(int iHandle, int iPerfor)
{
    LOG_INFO("[iHandle=%d, iPerfor=%d] QV_SetNetWorkPerfor_V20 is called!", iHandle, iPerfor);
    const bool inRange = kLeastNetworkPerformance <= iPerfor && iPerfor <= kGreatestNetworkPerformance;
    // The export answers nothing.
    static_cast<void>(WithPlayer(iHandle, [&](CPlayerManager& player) {
        player.SetNetWorkPerfor(inRange ? iPerfor : kDefaultNetworkPerformance);
    }));
}

int QV_SetDelayPlayTime(int iHandle, unsigned int nMillisecond)
{
    LOG_INFO("[iHandle=%d, nMillisecond=%u]QV_SetDelayPlayTime Called!", iHandle, nMillisecond);
    return WithPlayerIf(nMillisecond <= kLongestDelayMs, iHandle,
                        [&](CPlayerManager& player) { player.SetDelayPlayTime(static_cast<int>(nMillisecond)); });
}

int QV_SetDecodeGPU(int iHandle, int bGPU)
{
    LOG_INFO("[iHandle=%d, bGPU=%d] QV_SetDecodeGPU Called.", iHandle, bGPU);
    const int engine = bGPU == 1 ? kGpuEngine : kSoftwareEngine;
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.SetDecodeEngine(engine); });
}

int QV_SetDecodeThreadNum(int iHandle, unsigned int nThreads)
{
    LOG_INFO("[iHandle=%d, nThreads=%u]QV_SetDecodeThreadNum is called.", iHandle, nThreads);
    if (nThreads == 0)
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(iHandle,
                      [&](CPlayerManager& player) { return player.SetDecodeThreadNum(static_cast<int>(nThreads)); });
}

int QV_SetConfigFontPath(int iHandle, const char* pFontPath)
{
    LOG_INFO("[iHandle=%d, pFontPath=%s]QV_SetConfigFontPath is called!", iHandle, TextOrEmpty(pFontPath));
    return WithPlayerIf(pFontPath != nullptr, iHandle,
                        [&](CPlayerManager& player) { player.SetConfigFontPath(pFontPath); });
}

int QV_SetDeviceSource(int iHandle, int iGpuDeviceSourceMode)
{
    LOG_INFO("[iHandle=%d, iGpuDeviceSourceMode=%d] QV_SetDeviceSource Called!", iHandle, iGpuDeviceSourceMode);
    return WithPlayerOr(-1, iHandle, [&](const CPlayerManager&) {
        CPlayerManager::SetDeviceSource(iGpuDeviceSourceMode);
        return QV_OK;
    });
}

int QV_GetLossRate(int iHandle, double* fLossRate, int iLossRateDisplay)
{
    LOG_INFO("[iHandle=%d,iLossRateDisplay=%d] QV_GetLossRate Called!", iHandle, iLossRateDisplay);
    return WithPlayerIf(fLossRate != nullptr, iHandle, [&](CPlayerManager& player) {
        const int result = player.GetLossRate(iLossRateDisplay, *fLossRate);
        LOG_INFO("[iHandle=%d,iLossRateDisplay=%d,fLossRate=%lf] QV_GetLossRate end!", iHandle, iLossRateDisplay,
                 result == QV_OK ? *fLossRate : 0.0);
        return result;
    });
}

void QV_DecodeErrorCode(int iHandle, int iResult, int* pErrType, int* pErrCode)
{
    LOG_DEBUG("[iHandle=%d, iResult=%d, pErrType=%p, pErrCode=%p]QV_DecodeErrorCode.", iHandle, iResult,
              Address(pErrType), Address(pErrCode));
    // The export answers nothing.
    static_cast<void>(WithPlayerIf(pErrType != nullptr && pErrCode != nullptr, iHandle, [&](const CPlayerManager&) {
        CPlayerManager::DecodeErrorCode(iResult, *pErrType, *pErrCode);
        LOG_DEBUG("[iHandle=%d, iResult=%d, pErrType=%d, pErrCode=%d]QV_DecodeErrorCode.", iHandle, iResult, *pErrType,
                  *pErrCode);
    }));
}

int QV_SetInitVerifySignatureParams(int iHandle, const VerifySignatureParam* pParam)
{
    const VerifySignatureParam param = pParam != nullptr ? *pParam : VerifySignatureParam{};
    LOG_INFO("[iHandle=%d, CertificateType=%d, CertificateSize=%d, CrlType=%d, "
             "CrlSize=%d]QV_SetInitVerifySignatureParams Called!",
             iHandle, param.CertificateType, param.CertificateSize, param.CrlType, param.CrlSize);
    return WithSigningPlayer(pParam != nullptr, iHandle,
                             [&](CPlayerManager& player) { return player.SetInitVerifySignatureParams(param); });
}

int QV_SetInsertAVKEYBase64Ex(int iHandle, const char* strVkekValue, const char* strVkekVersion, const char* strGBID)
{
    LOG_INFO(
        "[iHandle=%d, strVkekValue length=%zu, strVkekVersion length=%zu, strGBID=%s]QV_SetInsertAVKEYBase64Ex Called!",
        iHandle, strlen(TextOrEmpty(strVkekValue)), strlen(TextOrEmpty(strVkekVersion)), TextOrEmpty(strGBID));
    return WithSigningPlayer(
        strVkekValue != nullptr && strVkekVersion != nullptr && strGBID != nullptr, iHandle,
        [&](CPlayerManager& player) { player.SetInsertAVKEYBase64Ex(strVkekValue, strVkekVersion, strGBID); });
}

int QV_GetSvacStreamInfo(int iHandle, SVAC_STREAM_INFO* stQVSvacStreamInfo)
{
    LOG_INFO("[iHandle=%d,stQVSvacStreamInfo=%p]QV_GetSvacStreamInfo Called!", iHandle, Address(stQVSvacStreamInfo));
    const int result = WithSigningPlayer(stQVSvacStreamInfo != nullptr, iHandle, [&](CPlayerManager& player) {
        return player.GetSvacStreamInfo(*stQVSvacStreamInfo);
    });
    LOG_INFO(result, "[iHandle=%d]QV_GetSvacStreamInfo end!", iHandle);
    return result;
}

int QV_OptimizeCapability(const char* pUrl, int iUrlLen, int* OptimizeType)
{
    LOG_INFO("[pUrl=%s, iUrlLen=%d, OptimizeType=%p]QV_OptimizeCapability is called!",
             TextWithin(pUrl, iUrlLen).c_str(), iUrlLen, Address(OptimizeType));
    if (OptimizeType == nullptr)
    {
        LOG_ERROR(QV_ERR_PARAMS, "pUrl's len not equal to urlLen, or OptimizeType's addr is NULL [pUrl=%s,urlLen=%d]",
                  TextWithin(pUrl, iUrlLen).c_str(), iUrlLen);
        return QV_ERR_PARAMS;
    }
    return WithoutThrowing([&] {
        const std::optional<QVOptimizeType> type = ReadOptimizeMark(pUrl, iUrlLen);
        if (!type)
        {
            return QV_ERR_PARAMS;
        }
        *OptimizeType = *type;
        return QV_OK;
    });
}

int QV_GetVersionInfo(char* pVersion, int ilen, int* pCapability)
{
    LOG_DEBUG("[pVersion=%p,ilen=%d,pCapability=%p] QV_GetVersionInfo Called!", Address(pVersion), ilen,
              Address(pCapability));
    if (pVersion == nullptr || ilen < 1 || pCapability == nullptr)
    {
        LOG_WARN(QV_ERR_PARAMS,
                 "QV_GetVersionInfo ERR_PARAMS_ERROR, pVersion == NULL || ilen <= 0 || pCapability == NULL");
        return QV_ERR_PARAMS;
    }
    *pCapability = kCapabilityBits;
    return WithoutThrowing([&] {
        const std::string whole = CEnvironment::Instance().VersionText();
        const std::string version = whole.substr(0, whole.find('_')); // What follows the first '_' tells of the build.
        if (std::ssize(version) >= ilen)
        {
            return QV_ERR_BUFFER_TOO_SMALL;
        }
        version.copy(pVersion, version.size());
        pVersion[version.size()] = '\0';
        LOG_DEBUG("[pVersion=%s,icapability=%d]QV_GetVersionInfo succ", version.c_str(), kCapabilityBits);
        return QV_OK;
    });
}

int QV_WndResolutionChange(int iHandle, int iweight, int iheight)
{
    LOG_INFO("[iHandle=%d, iweight:%d, iheight:%d] QV_WndResolutionChange Called.", iHandle, iweight, iheight);
    return QV_ERR_UNSUPPORTED;
}

int QV_SetDisplayEngine(int iHandle, unsigned int nDisplayEngine)
{
    LOG_INFO("[iHandle=%d, nDisplayEngine=%u] QV_SetDisplayEngine is Called.", iHandle, nDisplayEngine);
    return QV_ERR_UNSUPPORTED;
}

int QV_GetDisplayEngine(int iHandle, unsigned int* nDisplayEngine)
{
    LOG_INFO("[iHandle=%d, nDisplayEngine=%p] QV_GetDisplayEngine Called.", iHandle, Address(nDisplayEngine));
    return QV_ERR_UNSUPPORTED;
}

int QV_SetDecodeEngine(int iHandle, int iDecodeEngine)
{
    LOG_INFO("[iHandle=%d, iDecodeEngine:%d] QV_SetDecodeEngine is Called.", iHandle, iDecodeEngine);
    return QV_ERR_UNSUPPORTED;
}
