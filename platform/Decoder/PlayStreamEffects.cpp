// The effects that only a stream has.

#include "Decoder/PlayStream.h"

#include "Decoder/Effects.h"

#include <cmath>

namespace FRAMIX
{
namespace
{

/// Hands a value over if there is one, and answers the code.
[[nodiscard]] int Give(std::optional<double> found, float& value)
{
    // `value` is written only when there is a result, so after a refusal the caller still has what
    // it passed in.
    if (!found)
    {
        return kErrorParameter;
    }
    value = static_cast<float>(*found);
    return 0;
}

Point ToPoint(FishEyetagPTZParam position)
{
    return {position.fPTZPositionX, position.fPTZPositionY};
}

} // namespace

bool CPlayStream::RegisterAudioDataVolumeCallBack(int handle, AudioDataVolumeCallBack callback, void* user,
                                                  uint32_t intervalMs, void* /*reserved*/)
{
    // The limit itself is allowed. A refused interval returns before the listener is touched, so
    // the former one stays.
    if (intervalMs > QV_LEVEL_INTERVAL_MAX)
    {
        return Refuse(kErrorParameter);
    }
    UseEffects().sound->Meter().SetListener({handle, callback, user, intervalMs});
    return true;
}

bool CPlayStream::FishEyeEnable()
{
    UseEffects().fishEye->Enable();
    return true;
}

bool CPlayStream::FishEyeDisable()
{
    UseEffects().fishEye->Disable();
    return true;
}

bool CPlayStream::FishEyeSetDecodeType(bool gpuDecode)
{
    // Nothing is switched here: false yields code 0, and true the same code that `FishEyeSetParam`
    // gives for `QV_FISHEYE_ON_GPU`.
    return Check(gpuDecode ? kErrorNotSupported : 0);
}

int CPlayStream::FishEyeSetParam(int correctType, int placeType, WindowId window, int decodeType)
{
    unsigned port = 0;
    // The decode type is tested before a view is added, so a refusal here leaves no view behind.
    // The GPU is a known choice with its own code; a value that is neither counts as a bad
    // parameter.
    if (decodeType != QV_FISHEYE_ON_CPU)
    {
        Refuse(decodeType == QV_FISHEYE_ON_GPU ? kErrorNotSupported : kErrorParameter);
        return -1;
    }
    // `AddView` fills `port`, which is read only once `Check` has passed. Otherwise a failure
    // would hand out the initial 0 as if it were a new view.
    return Check(UseEffects().fishEye->AddView(correctType, placeType, window, port)) ? static_cast<int>(port) : -1;
}

bool CPlayStream::FishEyeDelPort(unsigned port)
{
    return Check(UseEffects().fishEye->DeleteView(port));
}

bool CPlayStream::FishEyeSetWnd(unsigned port, WindowId window)
{
    return Check(UseEffects().fishEye->SetWindow(port, window));
}

bool CPlayStream::FishEyeSetParamOnly(unsigned port, const FishEyeFecParam& param)
{
    // The edit goes in as a function, and its answer decides the result. It captures `param` by
    // reference, so it has to run before this call returns.
    return Check(UseEffects().fishEye->ChangeView(port, [&](CFishEyeView& view) { return view.Apply(param); }));
}

bool CPlayStream::FishEyeGetParam(unsigned port, FishEyeFecParam& param) const
{
    // This is a copy of the view, so describing it does not touch the one that `ChangeView` edits.
    // Without a view, `param` stays as it was.
    const std::optional<CFishEyeView> view = UseEffects().fishEye->View(port);
    if (!view)
    {
        return Refuse(kErrorParameter);
    }
    param = view->Describe();
    return true;
}

bool CPlayStream::FishEyeSetCurrentPTZPort(unsigned port)
{
    return Check(UseEffects().fishEye->SetCurrentPort(port));
}

bool CPlayStream::FishEyeGetCurrentPTZPort(FISHEYEPTZPoint& point, unsigned& port) const
{
    const CFishEye& fishEye = *UseEffects().fishEye;
    // The port is read once and serves both the lookup and the answer, so `point` and `port`
    // belong together even if another port becomes current meanwhile.
    const unsigned current = fishEye.CurrentPort();
    const std::optional<CFishEyeView> view = fishEye.View(current);
    if (!view)
    {
        return Refuse(kErrorNotStarted);
    }
    const Point aim = view->Aim();
    point = {aim.x, aim.y};
    port = current;
    return true;
}

bool CPlayStream::FishEyeSetPTZOutLineShowMode(int mode)
{
    return Check(UseEffects().fishEye->SetOutlineMode(mode));
}

bool CPlayStream::FishEyeSetViewParam(unsigned port, int type, float value)
{
    return Check(
        UseEffects().fishEye->ChangeView(port, [&](CFishEyeView& view) { return view.SetViewParam(type, value); }));
}

bool CPlayStream::FishEyeGetViewParam(unsigned port, int type, float& value) const
{
    const std::optional<CFishEyeView> view = UseEffects().fishEye->View(port);
    // An unknown port and a parameter that the view cannot answer both arrive as an empty
    // optional, and so end in the same code.
    return Check(Give(view ? view->GetViewParam(type) : std::nullopt, value));
}

bool CPlayStream::FishEyeGetSpecialViewParam(unsigned port, int specialView, int type, float& value) const
{
    const std::optional<CFishEyeView> view = UseEffects().fishEye->View(port);
    return Check(Give(view ? view->GetSpecialViewParam(specialView, type) : std::nullopt, value));
}

bool CPlayStream::FishEyeSetCorrectEffect(unsigned port, int effect, float value)
{
    return Check(
        UseEffects().fishEye->ChangeView(port, [&](CFishEyeView& view) { return view.SetEffect(effect, value); }));
}

bool CPlayStream::FishEyeSetDisplayRegion(unsigned port, unsigned type, unsigned region, const QVRect& rect,
                                          WindowId window, int enable)
{
    if (type != 0 || region != 0)
    {
        return Refuse(kErrorParameter);
    }
    // With `enable` 0 the rectangle is not even read, and the empty area is what `SetPart` gets.
    // Otherwise an empty area means that `rect` was unusable, and the call stops before `SetPart`,
    // which would take it for switching off.
    const std::optional<Area> area = enable != 0 ? ToArea(rect) : std::nullopt;
    return (area || enable == 0) && Check(UseEffects().fishEye->SetPart(port, area, window));
}

bool CPlayStream::FishEyePTZ2WindowEx(unsigned fromPort, unsigned toPort, FishEyetagPTZParam refOrigin,
                                      FishEyetagPTZParam refWindow, FishEyetagPTZParam place, float& x, float& y) const
{
    const CFishEye& fishEye = *UseEffects().fishEye;
    const Point origin = ToPoint(refOrigin);
    // With both references at the default point there is no drag: the start is not mapped, and
    // only `place` is.
    const bool isDrag = origin != Point() || ToPoint(refWindow) != Point();
    const std::optional<Point> begin = isDrag ? fishEye.Map(fromPort, toPort, ToPoint(refWindow)) : Point();
    const std::optional<Point> end = fishEye.Map(fromPort, toPort, ToPoint(place));
    // The origin goes straight into the sums below, so a NaN or an infinity in it would reach `x`
    // and `y`.
    if (!begin || !end || !std::isfinite(origin.x) || !std::isfinite(origin.y))
    {
        return Refuse(kErrorParameter);
    }
    // The origin moves by the distance between the two mapped points. With origin 0.5, a start
    // mapped to 0.2 and an end mapped to 0.3, `x` becomes 0.6.
    x = origin.x + (end->x - begin->x);
    y = origin.y + (end->y - begin->y);
    return true;
}

bool CPlayStream::FishEyeScan(unsigned port, float angle, float& x, float& y, int placeType)
{
    Point spot = {x, y};
    // The mount is compared inside the edit, on the very view that would be scanned. On a mismatch
    // `Scan` does not run. It works on `spot`, so the caller's position survives a refusal.
    const auto scan = [&](CFishEyeView& view) { return view.Mount() == placeType && view.Scan(angle, spot); };
    if (!Check(UseEffects().fishEye->ChangeView(port, scan)))
    {
        return false;
    }
    x = spot.x;
    y = spot.y;
    return true;
}

bool CPlayStream::FishEyeSet3DModelParam(unsigned /*port*/, int /*type*/, float /*value*/)
{
    return Refuse(kErrorNotSupported);
}

bool CPlayStream::SetSmallEagleEyeMode(int /*mode*/)
{
    return Refuse(kErrorNotSupported);
}

int CPlayStream::SetSmallEagleEyeRotate(const SRTRANSFERPARAM& /*param*/)
{
    return ToCode(Refuse(kErrorNotSupported));
}

} // namespace FRAMIX
