#pragma once

#include "Decoder/Enhance/FilterChain.h"
#include "Decoder/Enhance/Modules.h"
#include "Decoder/Render/Hooks.h"
#include "Runtime/Mutex.h"

namespace FRAMIX
{

/// Runs the enhancement modules that are switched on. Any thread may call it. An `int` result is 0 or an `ErrorCode`.
class CEnhancer final : public CPictureEffect
{
public:
    /// Takes one `QV_ENHANCE_` bit.
    [[nodiscard]] int Enable(int module, bool enable);
    [[nodiscard]] int Configure(const VIE_MODULE_PARAM& change);
    /// Leaves the rest of the picture as it is.
    [[nodiscard]] int Confine(const Area& area);

    Picture Apply(const Picture& picture) override;
    bool IsIdle() const override;

private:
    mutable CMutex m_mtxSettings{ELockRank::Enhancer}; ///< Guards all members.
    VIE_MODULE_PARAM m_settings QV_GUARDED_BY(m_mtxSettings) = DefaultEnhancement();
    int m_iModules QV_GUARDED_BY(m_mtxSettings) = 0;
    Area m_area QV_GUARDED_BY(m_mtxSettings);
    std::optional<CFilterChain> m_chain QV_GUARDED_BY(m_mtxSettings);
};

} // namespace FRAMIX
