// The play control's fisheye views.

#include "DecodeAdapter/PlayCtrl.h"

#include "DecodeAdapter/DecoderCall.h"

namespace PlayModule
{
namespace
{

constexpr Wording kPortLines = {"is Scuess!", "is failed!"};
constexpr Wording kViewLines = {"is Scuess!", "is Fails!"};

} // namespace

int CPlayCtrl::FishEyeEnable()
{
    return Call().Forward(kViewLines, &CPlayStream::FishEyeEnable);
}

int CPlayCtrl::FishEyeDisable()
{
    return Call().Forward(kPortLines, &CPlayStream::FishEyeDisable);
}

int CPlayCtrl::FishEyeSetDecodeType(bool gpuDecode)
{
    return Call().Forward(kPortLines, &CPlayStream::FishEyeSetDecodeType, gpuDecode);
}

int CPlayCtrl::FishEyeSetParam(int correctType, int placeType, QVWindow window, int decodeType)
{
    const CDecoderCall call = Call();
    if (!call)
    {
        return QV_ERR_NO_DECODER;
    }
    const int port = call->FishEyeSetParam(correctType, placeType, window, decodeType);
    if (port < 0 || port >= QV_ERR_FIRST)
    {
        return call.Conclude(kPortLines, false);
    }
    LOG_INFO(m_stLogInfo, "[ihandle=%d, iRet=%d] FishEyeSetParam is Scuess!", Handle(), port);
    return port;
}

int CPlayCtrl::FishEyeDelPort(unsigned port)
{
    return Call().Forward(kPortLines, &CPlayStream::FishEyeDelPort, port);
}

int CPlayCtrl::FishEyeSetWnd(unsigned port, QVWindow window)
{
    return Call().Forward(kPortLines, &CPlayStream::FishEyeSetWnd, port, window);
}

int CPlayCtrl::FishEyeSetParamOnly(unsigned port, const FishEyeFecParam& param)
{
    return Call().Forward(kPortLines, &CPlayStream::FishEyeSetParamOnly, port, param);
}

int CPlayCtrl::FishEyeGetParam(unsigned port, FishEyeFecParam& param) const
{
    return Call().Forward(kViewLines, &CPlayStream::FishEyeGetParam, port, param);
}

int CPlayCtrl::FishEyeSetCurrentPTZPort(unsigned port)
{
    return Call().Forward(kViewLines, &CPlayStream::FishEyeSetCurrentPTZPort, port);
}

int CPlayCtrl::FishEyeGetCurrentPTZPort(FISHEYEPTZPoint& point, unsigned& port) const
{
    return Call().Forward(kViewLines, &CPlayStream::FishEyeGetCurrentPTZPort, point, port);
}

int CPlayCtrl::FishEyeSetPTZOutLineShowMode(int mode)
{
    return Call().Forward(kViewLines, &CPlayStream::FishEyeSetPTZOutLineShowMode, mode);
}

int CPlayCtrl::FishEyeSetViewParam(unsigned port, int type, float value)
{
    return Call().Forward(kViewLines, &CPlayStream::FishEyeSetViewParam, port, type, value);
}

int CPlayCtrl::FishEyeGetViewParam(unsigned port, int type, float& value) const
{
    return Call().Forward(kViewLines, &CPlayStream::FishEyeGetViewParam, port, type, value);
}

int CPlayCtrl::FishEyeGetSpecialViewParam(unsigned port, int specialView, int type, float& value) const
{
    return Call().Forward(kViewLines, &CPlayStream::FishEyeGetSpecialViewParam, port, specialView, type, value);
}

int CPlayCtrl::FishEyeSet3DModelParam(unsigned port, int type, float value)
{
    return Call().Forward(kViewLines, &CPlayStream::FishEyeSet3DModelParam, port, type, value);
}

int CPlayCtrl::FishEyeSetCorrectEffect(unsigned port, int effect, float value)
{
    return Call().Forward(kViewLines, &CPlayStream::FishEyeSetCorrectEffect, port, effect, value);
}

int CPlayCtrl::FishEyeSetDisplayRegion(unsigned port, unsigned type, unsigned region, const QVRect& rect,
                                       QVWindow window, int enable)
{
    return Call().Forward(kViewLines, &CPlayStream::FishEyeSetDisplayRegion, port, type, region, rect, window, enable);
}

int CPlayCtrl::FishEyePTZ2WindowEx(unsigned fromPort, unsigned toPort, FishEyetagPTZParam refOrigin,
                                   FishEyetagPTZParam refWindow, FishEyetagPTZParam place, float& x, float& y) const
{
    return Call().Forward(kViewLines, &CPlayStream::FishEyePTZ2WindowEx, fromPort, toPort, refOrigin, refWindow, place,
                          x, y);
}

int CPlayCtrl::FishEyeScan(unsigned port, float angle, float& x, float& y, int placeType)
{
    return Call().Forward(kViewLines, &CPlayStream::FishEyeScan, port, angle, x, y, placeType);
}

} // namespace PlayModule
