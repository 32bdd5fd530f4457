#pragma once

#include "Common/CallScope.h"
#include "PlayerCore/HostCallGate.h"
#include "Runtime/Mutex.h"
#include "quorvid/types.h"

#include <optional>
#include <utility>

namespace QuorvidPluginManager
{

/// A callback of the host with what it is called with. It is called on a copy, with no lock held.
template <typename Function>
struct HostCallback
{
    Function function = nullptr;
    void* user = nullptr;
    int handle = -1;

    /// Calls a function that is set.
    template <typename... Arguments>
    auto operator()(Arguments&&... arguments) const
    {
        const CHostCallScope inHost;
        return function(std::forward<Arguments>(arguments)...);
    }
};

/// Where a callback of the host is set and called: its safe point (CHostCallGate).
template <typename Function>
class CHostCallbackSlot : private CHostCallGate
{
public:
    using CHostCallGate::EOnRefusal;

    /// A call of the callback that was set when it began, if one was. While it lives, a change waits on other threads.
    class [[nodiscard]] CCall
    {
    public:
        explicit operator bool() const { return m_callback.function != nullptr; }
        const HostCallback<Function>* operator->() const { return &m_callback; }

        template <typename... Arguments>
        auto operator()(Arguments&&... arguments) const
        {
            return m_callback(std::forward<Arguments>(arguments)...);
        }

    private:
        friend class CHostCallbackSlot;

        CCall() = default;
        CCall(const CHostCallGate& gate, const HostCallback<Function>& callback, std::uint64_t generation)
            : m_callback(callback)
        {
            m_pass.emplace(gate, generation);
        }

        HostCallback<Function> m_callback;
        std::optional<CPass> m_pass;
    };

    /// What is set, to be looked at; it is called through Enter.
    HostCallback<Function> Load() const
    {
        const CScopedLock lock(m_mtxGate);
        return m_callback;
    }

    CCall Enter() const
    {
        const CScopedLock lock(m_mtxGate);
        if (m_callback.function == nullptr)
        {
            return CCall();
        }
        return CCall(*this, m_callback, Begin());
    }

    /// Sets `callback` and returns at the safe point, with the callback that it has replaced; nothing when refused.
    [[nodiscard]] std::optional<HostCallback<Function>> Replace(const HostCallback<Function>& callback,
                                                                EOnRefusal onRefusal = EOnRefusal::ChangeNothing)
    {
        std::optional<HostCallback<Function>> replaced;
        if (!Change([&]() QV_REQUIRES(m_mtxGate) { replaced = std::exchange(m_callback, callback); }, onRefusal))
        {
            return std::nullopt;
        }
        return replaced;
    }

private:
    HostCallback<Function> m_callback QV_GUARDED_BY(m_mtxGate);
};

/// How the handle table learns of decode-process states.
using HandleMsgInfoCallBack = int (*)(int handle, int status, int type, int errorCode, const char* text, int textLength,
                                      int deviceType);

/// Whom the player reports to.
struct HostCallbacks
{
    CHostCallbackSlot<MsgInfoCallBack> m_msgCallBack;
    CHostCallbackSlot<StreamDataCallBack> m_streamDataCallBack;
    CHostCallbackSlot<PictureDataCallBack> m_pictureCallBack;
    CEndGate m_endGate;

    /// Guards the pointer below and is held across its call, so that none is made once it has been cleared.
    CMutex m_mtxHandleMsgCallBack{ELockRank::HostMessageCallback};
    HandleMsgInfoCallBack m_pHandleMsgCallBack QV_GUARDED_BY(m_mtxHandleMsgCallBack) = nullptr;
};

} // namespace QuorvidPluginManager
