// Fisheye views.

#include "Display/DisplayCall.h"

#include <algorithm>
#include <utility>

namespace QuorvidPluginManager
{

using PlayModule::CPlayCtrl;

template <typename Operation>
int CPlayerManager::CallFishEye(Operation operation, const char* name, int line)
{
    if (device_type != QVDeviceType_Zvx)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED, "[ihandle=%d] Device Type is unsupported.", Handle());
        return QV_ERR_UNSUPPORTED;
    }
    const int result = operation(GetPlayCtrl());
    if (result > 0 && result < QV_ERR_FIRST) // A new view's sub-port.
    {
        Conclude(QV_OK, Base::Format(",iResult=%d", result), {}, name, line);
        return result;
    }
    return Conclude(result, "", {}, name, line);
}

int CPlayerManager::FishEyeEnable()
{
    return CallFishEye([](CPlayCtrl& control) { return control.FishEyeEnable(); });
}

int CPlayerManager::FishEyeDisable()
{
    return CallFishEye([](CPlayCtrl& control) { return control.FishEyeDisable(); });
}

int CPlayerManager::FishEyeSetDecodeType(bool gpuDecode)
{
    return CallFishEye([&](CPlayCtrl& control) { return control.FishEyeSetDecodeType(gpuDecode); });
}

int CPlayerManager::FishEyeSetParam(int correctType, int placeType, QVWindow window, int decodeType)
{
    return CallFishEye(
        [&](CPlayCtrl& control) { return control.FishEyeSetParam(correctType, placeType, window, decodeType); });
}

int CPlayerManager::FishEyeDelPort(unsigned port)
{
    return CallFishEye([&](CPlayCtrl& control) { return control.FishEyeDelPort(port); });
}

int CPlayerManager::FishEyeSetWnd(unsigned port, QVWindow window)
{
    return CallFishEye([&](CPlayCtrl& control) { return control.FishEyeSetWnd(port, window); });
}

int CPlayerManager::FishEyeSetParamOnly(unsigned port, const FishEyeFecParam& param)
{
    return CallFishEye([&](CPlayCtrl& control) { return control.FishEyeSetParamOnly(port, param); });
}

int CPlayerManager::FishEyeGetParam(unsigned port, FishEyeFecParam& param)
{
    return CallFishEye([&](CPlayCtrl& control) { return control.FishEyeGetParam(port, param); });
}

int CPlayerManager::FishEyeSetCurrentPTZPort(unsigned port)
{
    return CallFishEye([&](CPlayCtrl& control) { return control.FishEyeSetCurrentPTZPort(port); });
}

int CPlayerManager::FishEyeGetCurrentPTZPort(FISHEYEPTZPoint& point, unsigned& port)
{
    return CallFishEye([&](CPlayCtrl& control) { return control.FishEyeGetCurrentPTZPort(point, port); });
}

int CPlayerManager::FishEyeSetPTZOutLineShowMode(int mode)
{
    return CallFishEye([&](CPlayCtrl& control) { return control.FishEyeSetPTZOutLineShowMode(mode); });
}

int CPlayerManager::FishEyeSetViewParam(unsigned port, int type, float value)
{
    return CallFishEye([&](CPlayCtrl& control) {
        if (type == QV_VIEW_ZOOM && (value < QV_VIEW_ZOOM_MIN || value > QV_VIEW_ZOOM_MAX))
        {
            LOG_WARN(m_stLogInfo, QV_ERR_PARAMS, "[ihandle=%d] FishEyeSetViewParam params error.", Handle());
            return QV_ERR_PARAMS;
        }
        return control.FishEyeSetViewParam(port, type, value);
    });
}

int CPlayerManager::FishEyeGetViewParam(unsigned port, int type, float& value)
{
    return CallFishEye([&](CPlayCtrl& control) { return control.FishEyeGetViewParam(port, type, value); });
}

int CPlayerManager::FishEyeGetSpecialViewParam(unsigned port, int specialView, int type, float& value)
{
    return CallFishEye(
        [&](CPlayCtrl& control) { return control.FishEyeGetSpecialViewParam(port, specialView, type, value); });
}

int CPlayerManager::FishEyeSet3DModelParam(unsigned port, int type, float value)
{
    return CallFishEye([&](CPlayCtrl& control) { return control.FishEyeSet3DModelParam(port, type, value); });
}

int CPlayerManager::FishEyeSetCorrectEffect(unsigned port, int effect, float value)
{
    return CallFishEye([&](CPlayCtrl& control) { return control.FishEyeSetCorrectEffect(port, effect, value); });
}

int CPlayerManager::FishEyeSetDisplayRegion(unsigned port, unsigned type, unsigned region, const QVRect& rect,
                                            QVWindow window, int enable)
{
    return CallFishEye([&](CPlayCtrl& control) {
        unsigned width = 0;
        unsigned height = 0;
        GetPictureSize(width, height);
        if (type != 0 || region != 0 || std::min({rect.left, rect.top, rect.right, rect.bottom}) < 0 ||
            std::cmp_greater(rect.right, width) || std::cmp_greater(rect.bottom, height))
        {
            return QV_ERR_PARAMS;
        }
        return control.FishEyeSetDisplayRegion(port, type, region, rect, window, enable);
    });
}

int CPlayerManager::FishEyePTZ2WindowEx(unsigned fromPort, unsigned toPort, FishEyetagPTZParam refOrigin,
                                        FishEyetagPTZParam refWindow, FishEyetagPTZParam place, float& x, float& y)
{
    return CallFishEye([&](CPlayCtrl& control) {
        return control.FishEyePTZ2WindowEx(fromPort, toPort, refOrigin, refWindow, place, x, y);
    });
}

int CPlayerManager::FishEyeScan(unsigned port, float angle, float& x, float& y, int placeType)
{
    return CallFishEye([&](CPlayCtrl& control) { return control.FishEyeScan(port, angle, x, y, placeType); });
}

} // namespace QuorvidPluginManager
