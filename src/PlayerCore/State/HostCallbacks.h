#pragma once

#include "Common/CallScope.h"
#include "Common/Guarded.h"
#include "Runtime/Mutex.h"
#include "quorvid/types.h"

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

/// How the handle table learns of decode-process states.
using HandleMsgInfoCallBack = int (*)(int handle, int status, int type, int errorCode, const char* text, int textLength,
                                      int deviceType);

/// Whom the player reports to.
struct HostCallbacks
{
    Guarded<HostCallback<MsgInfoCallBack>> m_msgCallBack;
    Guarded<HostCallback<StreamDataCallBack>> m_streamDataCallBack;
    Guarded<HostCallback<PictureDataCallBack>> m_pictureCallBack;

    /// Guards the pointer below and is held across its call, so that none is made once it has been cleared.
    CMutex m_mtxHandleMsgCallBack{ELockRank::HostMessageCallback};
    HandleMsgInfoCallBack m_pHandleMsgCallBack QV_GUARDED_BY(m_mtxHandleMsgCallBack) = nullptr;
};

} // namespace QuorvidPluginManager
