// The play control's callbacks, stream security, windows, and the display calls.

#include "DecodeAdapter/PlayCtrl.h"

#include "DecodeAdapter/DecoderCall.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace PlayModule
{
namespace
{

// For calls that write their own success line, with the result in it.
constexpr Wording kFailsLine = {.failure = "is Fails!"};
constexpr Wording kScuessLines = {"is Scuess", "is Fails!", Base::LogLevel::Debug};

/// How the play control logs a display call: in the words of its wording, and in another call's name if it has one.
struct DisplayLines
{
    // Compared as a whole with the operation's name, so "RenderPrivateDataEx" does not match the
    // entry of "RenderPrivateData".
    std::string_view call;
    Wording wording;
    // Null means that the call is logged under its own name.
    const char* logName = nullptr;
};

/// The display calls that are not logged in kDebugLines.
constexpr std::array<DisplayLines, 11> kDisplayLines = {{
    {"SetDisplayRegion", kInfoLines},
    {"SetDisplayRegionEx", kDebugLines, "SetDisplayRegion"},
    {"SetColorParam", {.failure = "is failes!"}},
    {"EnterDigitalZoom", kInfoLines},
    {"LeaveDigtalZoom", kInfoLines},
    {"SetSmallEagleEyeMode", kFailureLine},
    {"SetSmallEagleEyeRotate", kFailureLine},
    {"RenderPrivateData", {.success = "is Scuess", .successLevel = Base::LogLevel::Debug}},
    {"RenderPrivateDataEx", kScuessLines},
    {"DrawGraph", kInfoLines},
    {"Snapshot", kInfoLines},
}};

// Answers the table's entry for a call, or the shared default for a name that is not in it. Both
// have static storage, so the reference stays valid after the return.
const DisplayLines& LinesOf(std::string_view call)
{
    static constexpr DisplayLines kOthers = {"", kDebugLines};
    const auto* const lines = std::ranges::find(kDisplayLines, call, &DisplayLines::call);
    return lines != kDisplayLines.end() ? *lines : kOthers;
}

} // namespace

int CPlayCtrl::SetDecDataCallBack(DecDataCallBack callback, void* user)
{
    // The temporary call object lives until `Forward` has returned, so the decoder is held for
    // exactly this one operation. The other one-line methods here rely on the same.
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
    // The log shows the name given here in place of the method's own, so a search of the log has
    // to use that one.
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
    // A refresh while stopped does not reach the decoder.
    if (!play_status)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_NOT_PLAYING, "[iHandle=%d] isPlay is false!.", Handle());
        return false;
    }
    // The decoder's result goes to the log only. As false comes back on both paths, a caller
    // cannot tell success from failure by it.
    Call().Forward(kFailureLine, &CPlayStream::RefreshPlay);
    return false;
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

bool CPlayCtrl::OpenRenderPrivateData(int type)
{
    // A missing decoder and a refusal both become false here, and the code itself is dropped.
    return Call().Forward(kDebugLines, &CPlayStream::OpenRenderPrivateData, type) == QV_OK;
}

bool CPlayCtrl::CloseRenderPrivateData(int type)
{
    return Call().Forward(kDebugLines, &CPlayStream::CloseRenderPrivateData, type) == QV_OK;
}

int CPlayCtrl::Display(const DisplayOperation& operation) const
{
    // Rewraps the operation so that both kinds share one table lookup and one way of logging.
    return Display(DecoderOperation{operation.name, operation.call});
}

int CPlayCtrl::Display(const DecoderOperation& operation) const
{
    const DisplayLines& lines = LinesOf(operation.name);
    // "SetDisplayRegionEx", for example, is logged as "SetDisplayRegion", but with the debug
    // wording, while "SetDisplayRegion" itself gets the info wording. Any name outside the table
    // keeps its name and gets the debug wording. The line number logged is that of this statement,
    // whichever method called `Display`.
    return Call(lines.logName ? lines.logName : operation.name).Forward(lines.wording, operation.call);
}

} // namespace PlayModule
