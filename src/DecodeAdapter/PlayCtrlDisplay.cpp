// The play control's callbacks, stream security, windows and regions, and a camera's private data.

#include "DecodeAdapter/PlayCtrl.h"

#include "DecodeAdapter/DecoderCall.h"

namespace PlayModule
{
namespace
{

constexpr Wording kFailsLine = {.failure = "is Fails!"};
constexpr Wording kScuessLines = {"is Scuess", "is Fails!", Base::LogLevel::Debug};

} // namespace

int CPlayCtrl::SetDecDataCallBack(DecDataCallBack callback, void* user)
{
    return Call().Forward(kFailureLine, &CPlayStream::SetDecDataCallBack, callback, user);
}

int CPlayCtrl::SetDisplayCallBackYUV(DisplayCallBackYUV callback, bool flag, void* user)
{
    return Call().Forward(kFailureLine, &CPlayStream::SetDisplayCallBackYUV, callback, flag, user);
}

int CPlayCtrl::SetAdditionDataCallBack(int syncType, AdditionDataCallBack callback, void* user)
{
    return Call().Forward(kFailureLine, &CPlayStream::SetAdditionDataCallBack, syncType, callback, user);
}

int CPlayCtrl::SetIVSDataCallBack(const char* libraryPath, bool set)
{
    const int result = Call().Forward(kFailsLine, &CPlayStream::SetIVSDataCallBack, libraryPath, set);
    if (result == QV_OK)
    {
        LOG_INFO(m_stLogInfo, "[ihandle=%d, iResult=%d] SetIVSDataCallBack is Success!", Handle(), result);
    }
    return result;
}

int CPlayCtrl::SetInitVerifySignatureParams(const FRAMIX::SVAC_X509CertInfo& certificate, const std::string& gbIdentity)
{
    return Call().Forward({"is Succes!", "is Fails!"}, &CPlayStream::SetInitVerifySignatureParams, certificate,
                          gbIdentity);
}

int CPlayCtrl::GetSvacStreamInfo(SVAC_STREAM_INFO* info)
{
    return Call("SetSvacStreamInfoCallback")
        .Forward({"is Succes!", "is Fails!"}, &CPlayStream::GetSvacStreamInfo, info);
}

int CPlayCtrl::SetPlayHandle(QVWindow window, bool flag)
{
    return Call().Forward({"is succeed!", "is failed!"}, &CPlayStream::SetPlayHandle, window, flag);
}

int CPlayCtrl::WndResolutionChange(int width, int height)
{
    return Call().Forward(kScuessLines, &CPlayStream::WndResolutionChange, width, height);
}

bool CPlayCtrl::RefreshPlay()
{
    if (!play_status)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_NOT_PLAYING, "[iHandle=%d] isPlay is false!.", Handle());
        return false;
    }
    Call().Forward(kFailureLine, &CPlayStream::RefreshPlay);
    return false;
}

int CPlayCtrl::SetDisplayRegion(float left, float top, float right, float bottom)
{
    return Call().Forward(kInfoLines, &CPlayStream::SetDisplayRegion, left, top, right, bottom, FRAMIX::kNoWindow);
}

int CPlayCtrl::SetDisplayRegionEx(int region, float left, float top, float right, float bottom, QVWindow window,
                                  int enable)
{
    return Call("SetDisplayRegion")
        .Forward(kDebugLines, &CPlayStream::SetDisplayRegionEx, region, left, top, right, bottom, window, enable);
}

int CPlayCtrl::SetRotate(int region, int rotation)
{
    const int result = Call().Forward(kFailsLine, &CPlayStream::SetRotate, region, rotation);
    if (result == QV_OK)
    {
        LOG_INFO(m_stLogInfo, "[ihandle=%d, iResult=%d] SetRotate is Success!", Handle(), result);
    }
    return result;
}

int CPlayCtrl::SetColorParam(const COLOR_PARAM& color)
{
    return Call().Forward({.failure = "is failes!"}, &CPlayStream::SetColorParam, color);
}

int CPlayCtrl::EnterDigitalZoom(QVWindow window, bool outline)
{
    return Call().Forward(kInfoLines, &CPlayStream::EnterDigitalZoom, window, outline);
}

int CPlayCtrl::LeaveDigtalZoom()
{
    return Call().Forward(kInfoLines, &CPlayStream::LeaveDigtalZoom);
}

int CPlayCtrl::RegisterDrawFun(bool cancel, bool zoomOutline)
{
    return Call().Forward(kDebugLines, &CPlayStream::RegisterDrawFun, cancel, QV_REGION_MAIN, zoomOutline,
                          FRAMIX::kNoWindow);
}

int CPlayCtrl::SetSmallEagleEyeMode(int mode)
{
    return Call().Forward(kFailureLine, &CPlayStream::SetSmallEagleEyeMode, mode);
}

int CPlayCtrl::SetSmallEagleEyeRotate(const SRTRANSFERPARAM& param)
{
    return Call().Forward(kFailureLine, &CPlayStream::SetSmallEagleEyeRotate, param);
}

bool CPlayCtrl::OpenPOS()
{
    return Call().Forward(kDebugLines, &CPlayStream::OpenPOS) == QV_OK;
}

bool CPlayCtrl::ClosePOS()
{
    return Call().Forward(kDebugLines, &CPlayStream::ClosePOS) == QV_OK;
}

bool CPlayCtrl::OpenRenderPrivateData(int type)
{
    return Call().Forward(kDebugLines, &CPlayStream::OpenRenderPrivateData, type) == QV_OK;
}

bool CPlayCtrl::CloseRenderPrivateData(int type)
{
    return Call().Forward(kDebugLines, &CPlayStream::CloseRenderPrivateData, type) == QV_OK;
}

int CPlayCtrl::RenderPrivateData(int type, bool show)
{
    return Call().Forward({.success = "is Scuess", .successLevel = Base::LogLevel::Debug},
                          &CPlayStream::RenderPrivateData, type, show);
}

int CPlayCtrl::RenderPrivateDataEx(int type, int subType, bool show)
{
    return Call().Forward(kScuessLines, &CPlayStream::RenderPrivateDataEx, type, subType, show);
}

} // namespace PlayModule
