/*
 * Turns the player's calls into calls on the engine, its current playback and the screen, and
 * keeps the error code of what failed. Results pass through Check, which stores a non-zero code
 * per thread and gives a bool; ToCode turns that back into a code where one is wanted. Calls that
 * need a playback go through WithPlayback. Some settings are merely stored by name under a lock.
 */
#include "Decoder/PlayBase.h"

#include "Base/StringUtil.h"
#include "Decoder/Effects.h"
#include "Decoder/Engine/Engine.h"
#include "Decoder/Render/Screen.h"
#include "Runtime/Mutex.h"

namespace FRAMIX
{
namespace
{

constexpr int64_t kMsPerSecond = 1000;

// Each thread sees only its own failures, so the code must be read on the thread that made the
// call.
thread_local int t_lastError = 0;

} // namespace

// The engine is built from the screen, so the class must declare m_pScreen before m_pEngine:
// members are initialised in the order of declaration.
CPlayBase::CPlayBase() : m_pScreen(std::make_unique<CScreen>()), m_pEngine(std::make_unique<CEngine>(*m_pScreen))
{
    // The effect holds a reference to the screen's text painter and must not outlive it.
    m_pScreen->SetEffect(EffectStage::Watermark, std::make_shared<CWatermarkEffect>(m_pScreen->TextPainter()));
}

CPlayBase::~CPlayBase() = default;

int CPlayBase::GetLastError() const
{
    return t_lastError;
}

bool CPlayBase::IsPause() const
{
    // The local pointer keeps the playback alive during the call, even if the engine lets go of it
    // meanwhile. Without one the answer is false.
    const std::shared_ptr<CPlayback> playback = Engine().Playback();
    return playback && playback->IsPaused();
}

bool CPlayBase::IsFrame() const
{
    const std::shared_ptr<CPlayback> playback = Engine().Playback();
    return playback && playback->IsStepping();
}

int CPlayBase::GetPlaySpeed() const
{
    const std::shared_ptr<CPlayback> playback = Engine().Playback();
    return playback ? playback->Speed() : QV_SPEED_NORMAL;
}

bool CPlayBase::ThrowBFrame(unsigned count)
{
    // The count matters only as zero or not: 1 and 5 do the same.
    Engine().Configure([&](PlaySettings& settings) { settings.skipsBFrames = count > 0; });
    return true;
}

bool CPlayBase::GetPictureSize(unsigned& width, unsigned& height) const
{
    const std::optional<ShownPicture> shown = Shown();
    // On failure the caller's variables keep their values.
    if (shown)
    {
        width = shown->width;
        height = shown->height;
    }
    return shown.has_value();
}

bool CPlayBase::GetFrameRate(unsigned& frameRate) const
{
    const std::optional<ShownPicture> shown = Shown();
    if (shown)
    {
        frameRate = shown->frameRate;
    }
    return shown.has_value();
}

bool CPlayBase::SetDisplayRegion(float left, float top, float right, float bottom, WindowId window)
{
    return Check(Screen().SetRegion(QV_REGION_MAIN, {left, top, right, bottom}, window));
}

bool CPlayBase::SetDisplayRegionEx(int region, float left, float top, float right, float bottom, WindowId window,
                                   int enable)
{
    return Check(enable != 0 ? Screen().SetRegion(region, {left, top, right, bottom}, window)
                             : Screen().RemoveRegion(region));
}

int CPlayBase::SetColorParam(const COLOR_PARAM& color)
{
    return ToCode(Check(Screen().SetColor(color)));
}

bool CPlayBase::EnterDigitalZoom(WindowId window, bool outline)
{
    // Having no window is refused here because SetZoom takes it as the request to leave the zoom.
    return Check(window != kNoWindow ? Screen().SetZoom(window, outline) : kErrorWindow);
}

bool CPlayBase::LeaveDigtalZoom()
{
    return Check(Screen().SetZoom(kNoWindow, false));
}

bool CPlayBase::RegisterDrawFun(bool cancel, int /*region*/, bool zoomOutline, WindowId /*window*/)
{
    // `zoomOutline` chooses which of the two drawings is switched, and `cancel` switches it off.
    zoomOutline ? Screen().EnableZoomOutline(!cancel) : Screen().EnableOverlays(!cancel);
    return true;
}

bool CPlayBase::RefreshPlay()
{
    return Check(Engine().Playback() ? Screen().Redraw() : kErrorNotStarted);
}

bool CPlayBase::WndResolutionChange(int width, int height)
{
    // The size is only checked and not passed on.
    return Check(width > 0 && height > 0 ? Screen().RepairDamage() : kErrorParameter);
}

bool CPlayBase::RenderPrivateData(int type, bool show)
{
    return Store(Base::Format("private data %d", type), show);
}

bool CPlayBase::RenderPrivateDataEx(int type, int subType, bool show)
{
    // The name holds both numbers, such as "private data 3.1", so this entry is separate from
    // "private data 3" and neither changes the other.
    return Store(Base::Format("private data %d.%d", type, subType), show);
}

bool CPlayBase::Check(int code)
{
    // Success leaves the earlier code in place, so it means something only after a failure.
    if (code != 0)
    {
        t_lastError = code;
    }
    return code == 0;
}

bool CPlayBase::Refuse(ErrorCode code)
{
    return Check(code);
}

int CPlayBase::ToCode(bool done)
{
    // Must follow the failed Check on the same thread, before another failure replaces the code.
    return done ? 0 : t_lastError;
}

int64_t CPlayBase::ToSeconds(int64_t timeMs)
{
    // kNoTime is passed through undivided so that callers can still recognise it. Other times lose
    // their fraction: 1999 gives 1.
    return timeMs == kNoTime ? kNoTime : timeMs / kMsPerSecond;
}

bool CPlayBase::WithPlayback(const std::function<void(CPlayback&)>& act) const
{
    const std::shared_ptr<CPlayback> playback = Engine().Playback();
    if (!playback)
    {
        return Refuse(kErrorNotStarted);
    }
    // Runs before this returns, while `playback` holds the object. The result tells only that
    // there was a playback, not how `act` fared.
    act(*playback);
    return true;
}

void CPlayBase::WithPlaybackIfAny(const std::function<void(CPlayback&)>& act) const
{
    // Without a playback there is nothing to act on, which is no failure here.
    static_cast<void>(WithPlayback(act));
}

std::optional<ShownPicture> CPlayBase::Shown() const
{
    std::optional<ShownPicture> shown;
    // Without a playback, WithPlayback has already set its own error, and the order of the test
    // keeps kErrorNoPicture from replacing it.
    if (WithPlayback([&](const CPlayback& playback) { shown = playback.Shown(); }) && !shown)
    {
        Refuse(kErrorNoPicture);
    }
    return shown;
}

bool CPlayBase::StoreStretchSetting(int setting, int value)
{
    // Both ends of the range are accepted.
    if (setting < kStretchBufferTime || setting > kStretchDrawMode)
    {
        return Refuse(kErrorParameter);
    }
    return Store(Base::Format("stretch setting %d", setting), value);
}

bool CPlayBase::Store(const std::string& name, int64_t value)
{
    const CScopedLock lock(m_mtxStored);
    // A later value replaces the earlier one. Flags arrive here as 0 or 1.
    m_mapStored[name] = value;
    return true;
}

std::optional<int64_t> CPlayBase::Stored(const std::string& name) const
{
    const CScopedLock lock(m_mtxStored);
    const auto found = m_mapStored.find(name);
    // Nothing means that the name was never stored, which differs from a stored 0.
    return found != m_mapStored.end() ? std::optional(found->second) : std::nullopt;
}

} // namespace FRAMIX
