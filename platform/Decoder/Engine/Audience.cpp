/*
 * Passes pictures and sound on to the host's two callbacks and to the observers. Each Tell method
 * copies what it needs under the lock through `Read` and calls out after letting it go, so a
 * callee may call the setters without a deadlock. A callback that is replaced meanwhile may
 * therefore still be called, with its old user pointer.
 */
#include "Decoder/Engine/Audience.h"
#include "Runtime/Mutex.h"

namespace FRAMIX
{
namespace
{

/// A picture as a host gets it: in one block, and a copy, so that no host can spoil a reference frame.
struct PackedPicture
{
    explicit PackedPicture(const Picture& picture) : copy(ClonePicture(picture)) {}

    const char* Data() const { return reinterpret_cast<const char*>(copy.planes[Picture::kY]); }

    int Size() const
    {
        // The U plane counts twice because V is as large: 1920x1080 gives 2073600 + 2 * 960 * 540
        // = 3110400 bytes.
        return copy.width * copy.height + 2 * copy.PlaneWidth(Picture::kU) * copy.PlaneHeight(Picture::kU);
    }

    Picture copy;
};

} // namespace

void CAudience::SetDecodedCallback(DecDataCallBack callback, void* user)
{
    const CScopedLock lock(m_mtxAudience);
    m_decoded = {callback, user};
}

void CAudience::SetShownCallback(DisplayCallBackYUV callback, void* user)
{
    const CScopedLock lock(m_mtxAudience);
    m_shown = {callback, user};
}

void CAudience::AddObserver(std::shared_ptr<CPlayObserver> observer)
{
    const CScopedLock lock(m_mtxAudience);
    m_vObservers.push_back(std::move(observer));
}

bool CAudience::TakesPictures() const
{
    const CScopedLock lock(m_mtxAudience);
    return m_decoded.function != nullptr || m_shown.function != nullptr;
}

void CAudience::TellPlayed(const Picture& shown, int frameRate) const
{
    if (const auto [callback, user] = Read(&CAudience::m_decoded); callback != nullptr)
    {
        const Picture picture = AsDecoded(shown);
        // Lives on this stack, so the host's pointer is good only until the callback returns.
        const PackedPicture packed(picture);
        FRAME_INFO info{picture.width, picture.height, picture.timeMs, QV_PICTURE_I420, frameRate};
        callback(packed.Data(), packed.Size(), &info, user);
    }
}

void CAudience::TellShown(const Picture& shown) const
{
    for (const auto& observer : Read(&CAudience::m_vObservers))
    {
        // Observers get the picture as it is shown, which may be smaller than decoded; only the
        // callback below needs `AsDecoded`.
        observer->OnShown(shown);
    }
    if (const auto [callback, user] = Read(&CAudience::m_shown); callback != nullptr)
    {
        const Picture picture = AsDecoded(shown);
        const PackedPicture packed(picture);
        DISPLAY_INFO_YUV info{packed.Data(), user,           picture.timeMs, packed.Size(),
                              picture.width, picture.height, QV_PICTURE_I420};
        callback(&info);
    }
}

void CAudience::TellSound(const std::vector<CodedFramePtr>& frames, bool audible) const
{
    for (const CodedFramePtr& frame : frames)
    {
        // The list is read anew for each frame, so an observer added meanwhile gets the frames
        // that are left.
        for (const auto& observer : Read(&CAudience::m_vObservers))
        {
            observer->OnSound(*frame, audible);
        }
    }
}

void CAudience::TellSilence() const
{
    for (const auto& observer : Read(&CAudience::m_vObservers))
    {
        observer->OnSilence();
    }
}

void CAudience::TellStop() const
{
    for (const auto& observer : Read(&CAudience::m_vObservers))
    {
        observer->OnStop();
    }
}

} // namespace FRAMIX
