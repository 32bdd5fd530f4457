// The functions of quorvid/display.h.

#include "Exports/CallFrame.h"

#include <cinttypes>

using namespace QuorvidPluginManager;

namespace
{

/// The result that goes with a value which is either a format or a code.
int CodeIn(unsigned formatOrCode)
{
    const auto value = static_cast<int>(formatOrCode);
    return value > QV_ERR_FIRST ? value : QV_OK;
}

bool IsAnyNegative(float left, float top, float right, float bottom)
{
    return left < 0 || top < 0 || right < 0 || bottom < 0;
}

int SwitchDrawFun(int handle, int mode, bool cancel)
{
    if (mode != QV_DRAW_GRAPHS && mode != QV_DRAW_ZOOM_OUTLINE)
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(
        handle, [&](CPlayerManager& player) { return player.RegisterDrawFun(cancel, mode == QV_DRAW_ZOOM_OUTLINE); });
}

} // namespace

int QV_GetPictureSize(int iHandle, unsigned int* uVideoWidth, unsigned int* uVideoHeigh)
{
    LOG_DEBUG("[iHandle=%d,uVideoWidth=%p,uVideoHeigh=%p] QV_GetPictureSize Called.", iHandle,
              static_cast<void*>(uVideoWidth), static_cast<void*>(uVideoHeigh));
    if (!uVideoWidth || !uVideoHeigh)
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(iHandle,
                      [&](CPlayerManager& player) { return player.GetPictureSize(*uVideoWidth, *uVideoHeigh); });
}

int QV_GetFrameRate(int iHandle, unsigned int* uFrameRate)
{
    LOG_DEBUG("[iHandle=%d,uFrameRate=%p] QV_GetFrameRate Called.", iHandle, static_cast<void*>(uFrameRate));
    if (!uFrameRate)
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.GetFrameRate(*uFrameRate); });
}

int QV_GetVideoFormat(int iHandle, unsigned int* uVideoFormat)
{
    LOG_DEBUG("[iHandle=%d, uVideoFormat=%p] QV_GetVideoFormat Called.", iHandle, static_cast<void*>(uVideoFormat));
    if (!uVideoFormat)
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        *uVideoFormat = player.GetVideoFormat();
        LOG_DEBUG("[iHandle=%d, uVideoFormat=%d] QV_GetVideoFormat end.", iHandle, *uVideoFormat);
        return CodeIn(*uVideoFormat);
    });
}

int QV_GetSystemFormat(int iHandle, unsigned int* uSystemFormat)
{
    LOG_DEBUG("[iHandle=%d, uSystemFormat=%p] QV_GetSystemFormat Called.", iHandle, static_cast<void*>(uSystemFormat));
    if (!uSystemFormat)
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        *uSystemFormat = player.GetSystemFormat();
        return CodeIn(*uSystemFormat);
    });
}

int QV_GetOSDTime(int iHandle)
{
    LOG_DEBUG("[iHandle=%d] QV_GetOSDTime Called.", iHandle);
    return WithPlayerOr(-1, iHandle, [](CPlayerManager& player) { return player.GetOSDTime(); });
}

int64_t QV_GetOSDTimeEx(int iHandle)
{
    LOG_DEBUG("[iHandle=%d] QV_GetOSDTimeEx Called.", iHandle);
    return WithPlayerOr(int64_t{-1}, iHandle, [](CPlayerManager& player) { return player.GetOSDTimeEx(); });
}

int QV_GetStreamTime(int iHandle)
{
    LOG_DEBUG("[iHandle=%d] QV_GetStreamTime Called.", iHandle);
    return WithPlayerOr(-1, iHandle, [](CPlayerManager& player) { return player.GetStreamTime(); });
}

int QV_SetDisplayRegion(int iHandle, float fLefPer, float fTopPer, float fRightPer, float fBottomPer)
{
    LOG_INFO("[iHandle=%d, fLefPer=%f, fTopPer=%f, fRightPer=%f, fBottomPer=%f] QV_SetDisplayRegion Called.", iHandle,
             fLefPer, fTopPer, fRightPer, fBottomPer);
    if (IsAnyNegative(fLefPer, fTopPer, fRightPer, fBottomPer))
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        return player.SetDisplayRegion(fLefPer, fTopPer, fRightPer, fBottomPer);
    });
}

int QV_SetDisplayRegionEx(int iHandle, int iRegionNum, float fLefPer, float fTopPer, float fRightPer, float fBottomPer,
                          QVWindow hWnd, int bEnable)
{
    LOG_INFO("[iHandle=%d, iRegionNum=%d, fLefPer=%f, fTopPer=%f, fRightPer=%f, fBottomPer=%f, bEnable=%d] "
             "QV_SetDisplayRegionEx Called.",
             iHandle, iRegionNum, fLefPer, fTopPer, fRightPer, fBottomPer, bEnable);
    if (IsAnyNegative(fLefPer, fTopPer, fRightPer, fBottomPer))
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        return player.SetDisplayRegionEx(iRegionNum, fLefPer, fTopPer, fRightPer, fBottomPer, hWnd, bEnable);
    });
}

int QV_SetRotate(int iHandle, int iRegionNum, int rotate_type)
{
    LOG_INFO("[iHandle=%d, iRegionNum=%d, rotate_type=%d]QV_SetRotate is called!", iHandle, iRegionNum, rotate_type);
    return WithPlayerIf(QV_ROTATE_NONE <= rotate_type && rotate_type <= QV_ROTATE_270, iHandle,
                        [&](CPlayerManager& player) { return player.SetRotate(iRegionNum, rotate_type); });
}

int QV_SetColorParam(int iHandle, const COLOR_PARAM* pColorParam)
{
    if (!pColorParam)
    {
        return QV_ERR_PARAMS;
    }
    LOG_INFO("[iHandle=%d, region_num=%u, brightness=%u, contrast=%u, saturation=%u, hue=%u] QV_SetColorParam is "
             "called.",
             iHandle, pColorParam->region_num, pColorParam->brightness, pColorParam->contrast, pColorParam->saturation,
             pColorParam->hue);
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.SetColorParam(*pColorParam); });
}

int QV_EnterDigitalZoom(int iHandle, QVWindow hWnd, int bEnableDraw)
{
    LOG_INFO("[iHandle=%d, hWnd=%" PRIu64 ", bEnableDraw=%d]QV_EnterDigitalZoom.", iHandle, hWnd, bEnableDraw);
    if (hWnd == 0)
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.EnterDigitalZoom(hWnd, bEnableDraw != 0); });
}

int QV_LeaveDigtalZoom(int iHandle)
{
    LOG_INFO("[iHandle=%d]QV_LeaveDigtalZoom.", iHandle);
    return WithPlayer(iHandle, [](CPlayerManager& player) { return player.LeaveDigtalZoom(); });
}

int QV_RegisterDrawFun(int iHandle, int iMode)
{
    LOG_INFO("[iHandle=%d, iMode=%d] QV_RegisterDrawFun Called.", iHandle, iMode);
    return SwitchDrawFun(iHandle, iMode, false);
}

int QV_UnRegisterDrawFun(int iHandle, int iMode)
{
    LOG_INFO("[iHandle=%d, iMode=%d] QV_UnRegisterDrawFun Called.", iHandle, iMode);
    return SwitchDrawFun(iHandle, iMode, true);
}

int QV_SetDisplayLostFrames(int iHandle, int nModeType, int nDisFrameRate, int bFlag)
{
    LOG_INFO("[iHandle=%d, nModeType=%d, nDisFrameRate=%d, bFlag=%d]QV_SetDisplayLostFrames.", iHandle, nModeType,
             nDisFrameRate, bFlag);
    return WithPlayer(
        iHandle, [&](CPlayerManager& player) { return player.SetDisplayLostFrames(nModeType, nDisFrameRate, bFlag); });
}

int QV_SetRenderDrawMode(int iHandle, int mode, int nReserved)
{
    LOG_INFO("[iHandle=%d, mode=%d, nReserved=%d]QV_SetRenderDrawMode.", iHandle, mode, nReserved);
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.SetRenderDrawMode(mode); });
}

int QV_SetSmallEagleEyeMode(int iHandle, int mode)
{
    LOG_INFO("[iHandle=%d, mode=%d]QV_SetSmallEagleEyeMode is called.", iHandle, mode);
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.SetSmallEagleEyeMode(mode); });
}

int QV_SetSmallEagleEyeRotate(int iHandle, const SRTRANSFERPARAM* pTransferParam)
{
    if (!pTransferParam)
    {
        return QV_ERR_PARAMS;
    }
    LOG_INFO("[iHandle=%d, axis_x=%f, axis_y=%f, axis_z=%f, value=%f, "
             "transform_count=%u]QV_SetSmallEagleEyeRotate is called.",
             iHandle, pTransferParam->axis_x, pTransferParam->axis_y, pTransferParam->axis_z, pTransferParam->value,
             pTransferParam->transform_count);
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.SetSmallEagleEyeRotate(*pTransferParam); });
}
