#include "PlayerCore/DecoderCallbacks.h"

namespace QuorvidPluginManager
{
namespace
{

template <typename Function, typename Call>
void CallHost(void* self, CHostCallbackSlot<Function> DecoderCallbacks::*callback, Call call)
{
    const auto& callbacks = *static_cast<const DecoderCallbacks*>(self);
    if (const auto host = (callbacks.*callback).Enter())
    {
        const CCallbackScope scope(callbacks.control);
        call(host);
    }
}

} // namespace

void DecoderCallbacks::OnDecoded(const char* data, int size, FRAME_INFO* info, void* self)
{
    CallHost(self, &DecoderCallbacks::decoded, [&](const auto& host) { host(data, size, info, host->user); });
}

void DecoderCallbacks::OnShown(DISPLAY_INFO_YUV* info)
{
    CallHost(info->pUser, &DecoderCallbacks::shown, [picture = *info](const auto& host) mutable {
        picture.pUser = host->user;
        host(&picture);
    });
}

void DecoderCallbacks::OnLevel(int handle, OUT_PUT_DB_INFO* info, void* self)
{
    CallHost(self, &DecoderCallbacks::level, [&](const auto& host) { host(handle, info, host->user); });
}

} // namespace QuorvidPluginManager
