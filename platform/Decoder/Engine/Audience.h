#pragma once

#include "Decoder/Engine/Items.h"
#include "Decoder/Engine/PlayObserver.h"
#include "Decoder/Types.h"
#include "Runtime/Mutex.h"

#include <vector>

namespace FRAMIX
{

/// Those who get an engine's pictures and sound besides the screen: the host's callbacks and the observers.
/// Thread-safe. It calls them with no lock held.
class CAudience
{
public:
    void SetDecodedCallback(DecDataCallBack callback, void* user);
    void SetShownCallback(DisplayCallBackYUV callback, void* user);
    void AddObserver(std::shared_ptr<CPlayObserver> observer);

    /// Whether a callback takes the pictures, which it gets at their decoded size.
    bool TakesPictures() const;

    void TellPlayed(const Picture& picture, int frameRate) const;
    void TellShown(const Picture& picture) const;
    void TellSound(const std::vector<CodedFramePtr>& frames, bool audible) const;
    void TellSilence() const;
    void TellStop() const;

private:
    template <typename Function>
    struct Callback
    {
        Function function = nullptr;
        void* user = nullptr;
    };

    /// A copy of the member, to be called with no lock held.
    template <typename T>
    T Read(T CAudience::*member) const
    {
        const CScopedLock lock(m_mtxAudience);
        return this->*member;
    }

    mutable CMutex m_mtxAudience{ELockRank::Audience}; ///< Guards all members.
    Callback<DecDataCallBack> m_decoded QV_GUARDED_BY(m_mtxAudience);
    Callback<DisplayCallBackYUV> m_shown QV_GUARDED_BY(m_mtxAudience);
    std::vector<std::shared_ptr<CPlayObserver>> m_vObservers QV_GUARDED_BY(m_mtxAudience);
};

} // namespace FRAMIX
