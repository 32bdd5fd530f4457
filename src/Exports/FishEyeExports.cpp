// The functions of quorvid/fisheye.h.

#include "Exports/CallFrame.h"

#include "Decoder/PlayStream.h"

#include <array>
#include <cstdio>

using namespace QuorvidPluginManager;
using FRAMIX::CPlayStream;

namespace
{

/// The record's fields for the log, in an array, since an entry line must not throw.
auto Describe(const FishEyeFecParam& param)
{
    std::array<char, 1024> text{};
    std::snprintf(text.data(), text.size(),
                  "nUpDateType=%u, nPlaceAndCorrect=%u, fPTZPositionX=%f, fPTZPositionY=%f, "
                  "stCycleParam.fRadiusLeft=%f, stCycleParam.fRadiusRight=%f, stCycleParam.fRadiusTop=%f, "
                  "stCycleParam.fRadiusBottom=%f, fZoom=%f, fWideScanOffset=%f, stPTZColor.nR=%hhu, "
                  "stPTZColor.nG=%hhu, stPTZColor.nB=%hhu, stPTZColor.nAlpha=%hhu, stPTZSelct.fTop=%f, "
                  "stPTZSelct.fBottom=%f, stPTZSelct.fLeft=%f, stPTZSelct.fRight=%f, nCut=%u",
                  param.nUpDateType, param.nPlaceAndCorrect, param.fPTZPositionX, param.fPTZPositionY,
                  param.stCycleParam.fRadiusLeft, param.stCycleParam.fRadiusRight, param.stCycleParam.fRadiusTop,
                  param.stCycleParam.fRadiusBottom, param.fZoom, param.fWideScanOffset, param.stPTZColor.nR,
                  param.stPTZColor.nG, param.stPTZColor.nB, param.stPTZColor.nAlpha, param.stPTZSelct.fTop,
                  param.stPTZSelct.fBottom, param.stPTZSelct.fLeft, param.stPTZSelct.fRight, param.nCut);
    return text;
}

/// Hands the decoder's fisheye `method` to the handle's player as it stands; `call` is what the log lines call it.
template <typename Method, typename... Arguments>
int ForwardFishEye(int handle, const char* call, Method method, Arguments&... arguments)
{
    return WithPlayer(handle,
                      [&](CPlayerManager& player) { return player.FishEye(OperationOf(call, method, arguments...)); });
}

} // namespace

int QV_FishEyeEnable(int iHandle)
{
    LOG_INFO("[iHandle=%d]QV_FishEyeEnable is called.", iHandle);
    return ForwardFishEye(iHandle, "FishEyeEnable", &CPlayStream::FishEyeEnable);
}

int QV_FishEyeDisable(int iHandle)
{
    LOG_INFO("[iHandle=%d]QV_FishEyeDisable is called.", iHandle);
    return ForwardFishEye(iHandle, "FishEyeDisable", &CPlayStream::FishEyeDisable);
}

int QV_FishEyeSetDecodeType(int iHandle, bool bGPUDecode)
{
    LOG_INFO("[iHandle=%d, bGPUDecode=%d]QV_FishEyeSetDecodeType Called!", iHandle, bGPUDecode);
    return ForwardFishEye(iHandle, "FishEyeSetDecodeType", &CPlayStream::FishEyeSetDecodeType, bGPUDecode);
}

int QV_FishEyeSetParam(int iHandle, int emCorrectType, int emunPlaceType, QVWindow pWnd, int iDecodeType)
{
    LOG_INFO("[iHandle=%d, emCorrectType=%d, emunPlaceType=%d, iDecodeType=%d, pWnd=%p, "
             "iDecodeType=%d]QV_FishEyeSetParam Called!",
             iHandle, emCorrectType, emunPlaceType, iDecodeType, reinterpret_cast<void*>(pWnd), iDecodeType);
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        return player.FishEyeSetParam(emCorrectType, emunPlaceType, pWnd, iDecodeType);
    });
}

int QV_FishEyeDelPort(int iHandle, unsigned int uSubPort)
{
    LOG_INFO("[iHandle=%d, uSubPort=%u]QV_FishEyeDelPort.", iHandle, uSubPort);
    return ForwardFishEye(iHandle, "FishEyeDelPort", &CPlayStream::FishEyeDelPort, uSubPort);
}

int QV_FishEyeSetWnd(int iHandle, unsigned int uSubPort, QVWindow pWnd)
{
    LOG_INFO("[iHandle=%d, uSubPort=%u, pWnd=%p] QV_FishEyeSetWnd Called!", iHandle, uSubPort,
             reinterpret_cast<void*>(pWnd));
    return ForwardFishEye(iHandle, "FishEyeSetWnd", &CPlayStream::FishEyeSetWnd, uSubPort, pWnd);
}

int QV_FishEyeSetParamOnly(int iHandle, unsigned int SubPort, const FishEyeFecParam* pFecParam)
{
    if (!pFecParam)
    {
        return QV_ERR_PARAMS;
    }
    LOG_INFO("[iHandle=%d, SubPort=%u, %s]QV_FishEyeSetParamOnly Called!", iHandle, SubPort,
             Describe(*pFecParam).data());
    return ForwardFishEye(iHandle, "FishEyeSetParamOnly", &CPlayStream::FishEyeSetParamOnly, SubPort, *pFecParam);
}

int QV_FishEyeGetParam(int iHandle, unsigned int nSubPort, FishEyeFecParam* pFecParam)
{
    LOG_INFO("[iHandle=%d,nSubPort=%u]QV_FishEyeGetParam is called!", iHandle, nSubPort);
    if (!pFecParam)
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        *pFecParam = {};
        const int result =
            player.FishEye(OperationOf("FishEyeGetParam", &CPlayStream::FishEyeGetParam, nSubPort, *pFecParam));
        LOG_INFO("[iHandle=%d, nSubPort=%u, %s]QV_FishEyeGetParam is end!", iHandle, nSubPort,
                 Describe(*pFecParam).data());
        return result;
    });
}

int QV_FishEyeSetViewParam(int iHandle, unsigned int SubPort, int enViewParamType, float fValue)
{
    LOG_INFO("[iHandle=%d, SubPort=%u, enViewParamType=%d, fValue=%f]QV_FishEyeSetViewParam Called!", iHandle, SubPort,
             enViewParamType, fValue);
    return WithPlayer(
        iHandle, [&](CPlayerManager& player) { return player.FishEyeSetViewParam(SubPort, enViewParamType, fValue); });
}

int QV_FishEyeGetViewParam(int iHandle, unsigned int SubPort, int enViewParamType, float* fValue)
{
    LOG_INFO("[iHandle=%d, SubPort=%u, enViewParamType=%d,fValue=%p]QV_FishEyeGetViewParam Called!", iHandle, SubPort,
             enViewParamType, static_cast<void*>(fValue));
    if (!fValue)
    {
        return QV_ERR_PARAMS;
    }
    return ForwardFishEye(iHandle, "FishEyeGetViewParam", &CPlayStream::FishEyeGetViewParam, SubPort, enViewParamType,
                          *fValue);
}

int QV_FishEyeGetSpecialViewParam(int iHandle, unsigned int SubPort, int enSVType, int enVPType, float* fValue)
{
    LOG_INFO("[iHandle=%d, SubPort=%u, enSVType=%d, enVPType=%d, fValue=%p]QV_FishEyeGetSpecialViewParam Called!",
             iHandle, SubPort, enSVType, enVPType, static_cast<void*>(fValue));
    if (!fValue)
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        return player.FishEye(OperationOf("FishEyeGetSpecialViewParam", &CPlayStream::FishEyeGetSpecialViewParam,
                                          SubPort, enSVType, enVPType, *fValue));
    });
}

int QV_FishEyeSetCorrectEffect(int iHandle, unsigned int SubPort, int nCorrectEffect, float fValue)
{
    LOG_INFO("[iHandle=%d, SubPort=%u, nCorrectEffect=%d, fValue=%f]QV_FishEyeSetCorrectEffect Called!", iHandle,
             SubPort, nCorrectEffect, fValue);
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        return player.FishEye(OperationOf("FishEyeSetCorrectEffect", &CPlayStream::FishEyeSetCorrectEffect, SubPort,
                                          nCorrectEffect, fValue));
    });
}

int QV_FishEyeSet3DModelParam(int iHandle, unsigned int SubPort, int enType, float fValue)
{
    LOG_INFO("[iHandle=%d, SubPort=%u, enType=%d, fValue=%f]QV_FishEyeSet3DModelParam Called!", iHandle, SubPort,
             enType, fValue);
    return ForwardFishEye(iHandle, "FishEyeSet3DModelParam", &CPlayStream::FishEyeSet3DModelParam, SubPort, enType,
                          fValue);
}

int QV_FishEyeSetDisplayRegion(int iHandle, unsigned int SubPort, unsigned int nType, uint32_t nRegionNum,
                               const QVRect* pSrcRect, QVWindow hDestWnd, int bEnable)
{
    if (!pSrcRect)
    {
        return QV_ERR_PARAMS;
    }
    LOG_INFO("[iHandle=%d, SubPort=%u, nType=%u, nRegionNum=%u, pSrcRect.left=%d, pSrcRect.right=%d, "
             "pSrcRect.top=%d, pSrcRect.bottom=%d, bEnable=%d]QV_FishEyeSetDisplayRegion Called!",
             iHandle, SubPort, nType, nRegionNum, pSrcRect->left, pSrcRect->right, pSrcRect->top, pSrcRect->bottom,
             bEnable);
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        return player.FishEyeSetDisplayRegion(SubPort, nType, nRegionNum, *pSrcRect, hDestWnd, bEnable);
    });
}

int QV_FishEyeSetCurrentPTZPort(int iHandle, unsigned int uSubPort)
{
    LOG_INFO("[iHandle=%d, uSubPort=%u]QV_FishEyeSetCurrentPTZPort Called!", iHandle, uSubPort);
    return ForwardFishEye(iHandle, "FishEyeSetCurrentPTZPort", &CPlayStream::FishEyeSetCurrentPTZPort, uSubPort);
}

int QV_FishEyeGetCurrentPTZPort(int iHandle, FISHEYEPTZPoint* pPTZPoint, unsigned int* uSubPort)
{
    LOG_INFO("[iHandle=%d]QV_FishEyeGetCurrentPTZPort Called!", iHandle);
    if (!pPTZPoint || !uSubPort)
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        const int result = player.FishEye(
            OperationOf("FishEyeGetCurrentPTZPort", &CPlayStream::FishEyeGetCurrentPTZPort, *pPTZPoint, *uSubPort));
        LOG_INFO("[iHandle=%d,iRet=%d,fX=%f,fY=%f,uSubPort=%u]QV_FishEyeGetCurrentPTZPort end!", iHandle, result,
                 pPTZPoint->fX, pPTZPoint->fY, *uSubPort);
        return result;
    });
}

int QV_FishEyeSetPTZOutLineShowMode(int iHandle, int nPTZShowMode)
{
    LOG_INFO("[iHandle=%d, nPTZShowMode=%d]QV_FishEyeSetPTZOutLineShowMode Called!", iHandle, nPTZShowMode);
    return ForwardFishEye(iHandle, "FishEyeSetPTZOutLineShowMode", &CPlayStream::FishEyeSetPTZOutLineShowMode,
                          nPTZShowMode);
}

int QV_FishEyePTZ2WindowEx(int iHandle, unsigned int nSubPortF, unsigned int nSubPortS,
                           FishEyetagPTZParam stPTZRefOrigin, FishEyetagPTZParam stPTZRefWindow,
                           FishEyetagPTZParam stPTZWindow, float* fXWindow, float* fYWindow)
{
    if (!fXWindow || !fYWindow)
    {
        return QV_ERR_PARAMS;
    }
    LOG_INFO("[iHandle=%d, nSubPortF=%u, nSubPortS=%u, stPTZRefOrigin.fPTZPositionX=%f, "
             "stPTZRefOrigin.fPTZPositionY=%f, stPTZRefWindow.fPTZPositionX=%f, stPTZRefWindow.fPTZPositionY=%f, "
             "stPTZWindow.fPTZPositionX=%f, stPTZWindow.fPTZPositionY=%f, fXWindow=%f, "
             "fYWindow=%f]QV_FishEyePTZ2WindowEx Called!",
             iHandle, nSubPortF, nSubPortS, stPTZRefOrigin.fPTZPositionX, stPTZRefOrigin.fPTZPositionY,
             stPTZRefWindow.fPTZPositionX, stPTZRefWindow.fPTZPositionY, stPTZWindow.fPTZPositionX,
             stPTZWindow.fPTZPositionY, *fXWindow, *fYWindow);
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        const int result =
            player.FishEye(OperationOf("FishEyePTZ2WindowEx", &CPlayStream::FishEyePTZ2WindowEx, nSubPortF, nSubPortS,
                                       stPTZRefOrigin, stPTZRefWindow, stPTZWindow, *fXWindow, *fYWindow));
        LOG_INFO("[iHandle=%d,iRet=%d,fXWindow=%f,fYWindow=%f]QV_FishEyePTZ2WindowEx end!", iHandle, result, *fXWindow,
                 *fYWindow);
        return result;
    });
}

int QV_FishEyeScan(int iHandle, unsigned int nSubPort, float fAngle, float* fXWindow, float* fYWindow, int emType)
{
    if (!fXWindow || !fYWindow)
    {
        return QV_ERR_PARAMS;
    }
    LOG_INFO("[iHandle=%d, nSubPort=%u, fAngle=%f, fXWindow=%f, fYWindow=%f, emType=%d]QV_FishEyeScan Called!", iHandle,
             nSubPort, fAngle, *fXWindow, *fYWindow, emType);
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        const int result = player.FishEye(
            OperationOf("FishEyeScan", &CPlayStream::FishEyeScan, nSubPort, fAngle, *fXWindow, *fYWindow, emType));
        LOG_INFO("[iHandle=%d,iRet=%d,fXWindow=%f,fYWindow=%f]QV_FishEyeScan end!", iHandle, result, *fXWindow,
                 *fYWindow);
        return result;
    });
}
