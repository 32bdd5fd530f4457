// The effects that streams and files have in common.

#include "Decoder/PlayBase.h"

#include "Decoder/Effects.h"
#include "Decoder/Render/Screen.h"
#include "Decoder/Snapshot/ImageFile.h"

namespace FRAMIX
{
namespace
{

// Belongs to the thread and not to a player: a snapshot by another player on the same thread
// replaces it, and no lock is needed between threads.
thread_local std::string t_strLastSnapshotPath;

} // namespace

Effects& CPlayBase::UseEffects() const
{
    // Threads that race for the first use wait here until one of them has made the effects. If
    // making them throws, the flag stays unset and the next call tries again.
    std::call_once(m_onceEffects, [this] { m_pEffects = std::make_unique<Effects>(Screen(), Engine()); });
    return *m_pEffects;
}

bool CPlayBase::CheckAndRedraw(int code)
{
    if (code == 0)
    {
        // The change holds whatever the drawing answers: the next picture tells of a window that fails.
        static_cast<void>(Screen().Redraw());
    }
    return Check(code);
}

std::optional<Area> CPlayBase::ToArea(const QVRect& rect) const
{
    unsigned width = 0;
    unsigned height = 0;
    if (!GetPictureSize(width, height))
    {
        return std::nullopt;
    }
    // The factor 1.0 makes these floating-point divisions. In a picture of 1920 x 1080, left 480,
    // top 0, right 960 and bottom 540 give the area (0.25, 0, 0.5, 0.5).
    const Point first = MakePoint(1.0 * rect.left / width, 1.0 * rect.top / height);
    const Point last = MakePoint(1.0 * rect.right / width, 1.0 * rect.bottom / height);
    return Area{first.x, first.y, last.x, last.y};
}

bool CPlayBase::OpenSound(bool share)
{
    UseEffects().sound->Open(share);
    return true;
}

void CPlayBase::CloseSound(bool /*share*/)
{
    UseEffects().sound->Close();
}

bool CPlayBase::SetVolume(uint16_t volume)
{
    UseEffects().sound->SetVolume(volume);
    return true;
}

uint16_t CPlayBase::GetVolume() const
{
    return UseEffects().sound->Volume();
}

bool CPlayBase::SetRegion(unsigned region, const std::string& xml)
{
    return CheckAndRedraw(UseEffects().graphs->ReplaceAll(region, xml));
}

bool CPlayBase::DrawGraph(unsigned region, int& id, const std::string& xml)
{
    return CheckAndRedraw(UseEffects().graphs->Add(region, xml, id));
}

bool CPlayBase::ModGraph(unsigned region, int id, const std::string& xml, bool keep)
{
    CGraphOverlay& graphs = *UseEffects().graphs;
    return CheckAndRedraw(keep ? graphs.Replace(region, id, xml) : graphs.Remove(region, id));
}

int CPlayBase::GetGraphNum(unsigned region) const
{
    const std::optional<int> count = UseEffects().graphs->Count(region);
    // Called for the code that it leaves when the region has no count, so its answer is not used.
    // A count of 0 is an answer and no refusal.
    Check(count ? 0 : kErrorParameter);
    return count.value_or(-1);
}

bool CPlayBase::SetVideoEnhance(int module, bool enable)
{
    return CheckAndRedraw(UseEffects().enhancer->Enable(module, enable));
}

bool CPlayBase::SetEnhanceParamConfig(const VIE_MODULE_PARAM& param)
{
    return CheckAndRedraw(UseEffects().enhancer->Configure(param));
}

bool CPlayBase::SetEnhanceRegion(const QVRect& rect)
{
    const std::optional<Area> area = ToArea(rect);
    // Without an area `ToArea` has already left the code, so a plain false is enough.
    return area && CheckAndRedraw(UseEffects().enhancer->Confine(*area));
}

bool CPlayBase::Snapshot(const SnapshotParam& param)
{
    const Effects& effects = UseEffects();
    const auto port = static_cast<unsigned>(param.fishEyePort);
    // A series goes on after this call has returned, so the fisheye and the port are captured by
    // value. The screen can be a reference, because the player owns it.
    const auto capture = [&screen = Screen(), fishEye = param.fishEye ? effects.fishEye : nullptr, port] {
        return fishEye ? fishEye->Shown(port) : screen.Shown();
    };
    // Cleared before the first check, so that a refusal does not leave the path of an earlier
    // snapshot.
    t_strLastSnapshotPath.clear();
    if (param.fishEye && !effects.fishEye->View(port))
    {
        return Refuse(kErrorParameter);
    }
    return Check(effects.snapshots->Take(param, capture, t_strLastSnapshotPath));
}

bool CPlayBase::SnapshotByCBFunc(const std::string& stem, int saveType)
{
    t_strLastSnapshotPath.clear();
    const std::optional<Picture> picture = Screen().Shown();
    return Check(picture ? SaveImage(*picture, saveType, stem, t_strLastSnapshotPath) : kErrorNoPicture);
}

std::string CPlayBase::GetLastSnapshotPath() const
{
    return t_strLastSnapshotPath;
}

} // namespace FRAMIX
