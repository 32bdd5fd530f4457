// The play control's fisheye views.

#include "DecodeAdapter/PlayCtrl.h"

#include "DecodeAdapter/DecoderCall.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace PlayModule
{
namespace
{

constexpr Wording kPortLines = {"is Scuess!", "is failed!"};
constexpr Wording kViewLines = {"is Scuess!", "is Fails!"};

/// The calls whose failure is reported in kPortLines; the others use kViewLines.
constexpr std::array<std::string_view, 5> kPortCalls = {"FishEyeDisable", "FishEyeSetDecodeType", "FishEyeDelPort",
                                                        "FishEyeSetWnd", "FishEyeSetParamOnly"};

const Wording& LinesOf(std::string_view call)
{
    return std::ranges::find(kPortCalls, call) != kPortCalls.end() ? kPortLines : kViewLines;
}

} // namespace

int CPlayCtrl::FishEye(const DecoderOperation& operation) const
{
    return Call(operation.name).Forward(LinesOf(operation.name), operation.call);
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

} // namespace PlayModule
