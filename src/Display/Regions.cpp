// Which part of the picture each window shows, and how.

#include "Display/DisplayCall.h"

namespace QuorvidPluginManager
{
namespace
{

using FRAMIX::CPlayStream;

/// Where the overlay graphs and the zoom's outline are switched.
constexpr int kMainRegion = QV_REGION_MAIN;

} // namespace

int CPlayerManager::SetDisplayRegion(float left, float top, float right, float bottom)
{
    LOG_INFO(m_stLogInfo,
             "[iHandle=%d, fLefPer:%f, fTopPer:%f, fRightPer:%f, fBottomPer:%f] SetDisplayRegion is Called.", Handle(),
             left, top, right, bottom);
    return CallShown(Showing(
        OperationOf("SetDisplayRegion", &CPlayBase::SetDisplayRegion, left, top, right, bottom, FRAMIX::kNoWindow)));
}

int CPlayerManager::SetDisplayRegionEx(int region, float left, float top, float right, float bottom, QVWindow window,
                                       int enable)
{
    LOG_INFO(m_stLogInfo,
             "[iHandle=%d, iRegionNum:%d, fLefPer:%f, fTopPer:%f, fRightPer:%f, fBottomPer:%f, bEnable:%d] "
             "SetDisplayRegionEx is Called.",
             Handle(), region, left, top, right, bottom, enable);
    return CallShown(Showing(OperationOf("SetDisplayRegionEx", &CPlayBase::SetDisplayRegionEx, region, left, top, right,
                                         bottom, window, enable)));
}

int CPlayerManager::SetRotate(int region, int rotation)
{
    const int result = AskShown([&](auto& shown) { return shown.SetRotate(region, rotation); });
    if (result == QV_OK)
    {
        m_iRotateRegionNum = region;
        m_iRotateType = rotation;
    }
    return Conclude(result);
}

int CPlayerManager::SetColorParam(const COLOR_PARAM& color)
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d, region_num:%u] SetColorParam is Called.", Handle(), color.region_num);
    if (!CheckPlaying(kNotPlayRefusal))
    {
        return QV_ERR_NOT_PLAYING;
    }
    return Conclude(AskShown(Showing(OperationOf("SetColorParam", &CPlayBase::SetColorParam, color))));
}

int CPlayerManager::EnterDigitalZoom(QVWindow window, bool outline)
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d, bEnableDraw:%d] EnterDigitalZoom is Called.", Handle(), outline);
    const auto enter = Showing(OperationOf("EnterDigitalZoom", &CPlayBase::EnterDigitalZoom, window, outline));
    return CallShown([&](auto& shown) {
        const int result = enter(shown);
        m_bDigitalZoom = true;
        return result;
    });
}

int CPlayerManager::LeaveDigtalZoom()
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d] LeaveDigtalZoom is called.", Handle());
    if (!m_bDigitalZoom)
    {
        return Conclude(QV_ERR_UNSUPPORTED, "", {.failure = "is Fails!, not call EnterDigitalZoom!"});
    }
    if (!CheckPlaying())
    {
        return QV_ERR_NOT_PLAYING;
    }
    const int result = AskShown(Showing(OperationOf("LeaveDigtalZoom", &CPlayBase::LeaveDigtalZoom)));
    m_bDigitalZoom = false;
    return Conclude(result, "", kSucceedWording);
}

int CPlayerManager::RegisterDrawFun(bool cancel, bool zoomOutline)
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d, bCancelReg:%d, regZoomFunc:%d] RegisterDrawFun is Called.", Handle(), cancel,
             zoomOutline);
    return CallShown(Showing(OperationOf("RegisterDrawFun", &CPlayBase::RegisterDrawFun, cancel, kMainRegion,
                                         zoomOutline, FRAMIX::kNoWindow)));
}

int CPlayerManager::SetRenderDrawMode(int mode)
{
    const int result = AskShown([&](auto& shown) { return shown.SetStretchPlay(FRAMIX::kStretchDrawMode, mode); });
    return result == QV_OK ? result : Conclude(result);
}

int CPlayerManager::SetDisplayLostFrames(int mode, int frameRate, int enable)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d] SetDisplayLostFrames called!", Handle());
    const int result = GetPlayCtrl().SetDisplayLostFrames(mode, frameRate, enable);
    return result == QV_OK ? result : Conclude(result);
}

int CPlayerManager::SetSmallEagleEyeMode(int mode)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d,mode=%d] SetSmallEagleEyeMode called!", Handle(), mode);
    const int result =
        GetPlayCtrl().Display(OperationOf("SetSmallEagleEyeMode", &CPlayStream::SetSmallEagleEyeMode, mode));
    return Conclude(result, Base::Format(",mode=%d", mode), {.failure = "failed!"});
}

int CPlayerManager::SetSmallEagleEyeRotate(const SRTRANSFERPARAM& param)
{
    LOG_INFO(m_stLogInfo,
             "[ihandle=%d,axis_x=%.6f,axis_y=%.6f,axis_z=%.6f,value=%.6f,transform_count=%u] SetSmallEagleEyeRotate "
             "called!",
             Handle(), param.axis_x, param.axis_y, param.axis_z, param.value, param.transform_count);
    return Conclude(
        GetPlayCtrl().Display(OperationOf("SetSmallEagleEyeRotate", &CPlayStream::SetSmallEagleEyeRotate, param)));
}

} // namespace QuorvidPluginManager
