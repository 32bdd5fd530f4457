// Fisheye views.

#include "Display/DisplayCall.h"

#include <algorithm>
#include <utility>

namespace QuorvidPluginManager
{

using FRAMIX::CPlayStream;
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

int CPlayerManager::FishEye(const DecoderOperation& operation)
{
    return CallFishEye([&](CPlayCtrl& control) { return control.FishEye(operation); }, operation.name);
}

int CPlayerManager::FishEyeSetParam(int correctType, int placeType, QVWindow window, int decodeType)
{
    return CallFishEye(
        [&](CPlayCtrl& control) { return control.FishEyeSetParam(correctType, placeType, window, decodeType); });
}

int CPlayerManager::FishEyeSetViewParam(unsigned port, int type, float value)
{
    return CallFishEye([&](CPlayCtrl& control) {
        if (type == QV_VIEW_ZOOM && (value < QV_VIEW_ZOOM_MIN || value > QV_VIEW_ZOOM_MAX))
        {
            LOG_WARN(m_stLogInfo, QV_ERR_PARAMS, "[ihandle=%d] FishEyeSetViewParam params error.", Handle());
            return QV_ERR_PARAMS;
        }
        return control.FishEye(
            OperationOf("FishEyeSetViewParam", &CPlayStream::FishEyeSetViewParam, port, type, value));
    });
}

int CPlayerManager::FishEyeSetDisplayRegion(unsigned port, unsigned type, unsigned region, const QVRect& rect,
                                            QVWindow window, int enable)
{
    return CallFishEye([&](CPlayCtrl& control) {
        unsigned width = 0;
        unsigned height = 0;
        // Without a picture the size stays 0.
        static_cast<void>(GetPictureSize(width, height));
        if (type != 0 || region != 0 || std::min({rect.left, rect.top, rect.right, rect.bottom}) < 0 ||
            std::cmp_greater(rect.right, width) || std::cmp_greater(rect.bottom, height))
        {
            return QV_ERR_PARAMS;
        }
        return control.FishEye(OperationOf("FishEyeSetDisplayRegion", &CPlayStream::FishEyeSetDisplayRegion, port, type,
                                           region, rect, window, enable));
    });
}

} // namespace QuorvidPluginManager
