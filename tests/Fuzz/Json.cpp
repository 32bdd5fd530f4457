// The JSON texts that a host passes. No source SDK lies beside this program, so no start reaches the network.

#include "Fuzz.h"

#include "PlayerCore/PlayerManager.h"
#include "quorvid/live.h"

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr QVWindow kWindow = 1;
    const std::string text(data, data + size);
    const int length = static_cast<int>(std::string_view(text.c_str()).size());
    for (const int playType : {QV_PLAY_LIVE, QV_PLAY_BACK})
    {
        QuorvidPluginManager::CPlayerManager player(playType, 1);
        std::string path;
        // Whatever the texts are answered with, none may crash the player.
        static_cast<void>(player.SetGeneralConfig(text.c_str()));
        static_cast<void>(player.Snapshot_V20(text.c_str(), path));
        static_cast<void>(player.StartPlayGeneral(text.c_str()));
        static_cast<void>(player.PlayVideoByMQC(kWindow, text.c_str(), length));
        static_cast<void>(player.PlayBackByMQC(kWindow, text.c_str(), length));
        static_cast<void>(player.PlayVideoByMultiCast(kWindow, QV_MULTICAST_BY_CLIENT, text.c_str()));
        static_cast<void>(player.PlayVideoByMultiCast(kWindow, QV_MULTICAST_BY_DEVICE, text.c_str()));
        player.CloseAll();
    }
    return 0;
}
