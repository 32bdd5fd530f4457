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
        player.SetGeneralConfig(text.c_str());
        // Only that the text is read safely counts here, not whether it names a snapshot.
        static_cast<void>(player.Snapshot_V20(text.c_str(), path));
        player.StartPlayGeneral(text.c_str());
        player.PlayVideoByMQC(kWindow, text.c_str(), length);
        player.PlayBackByMQC(kWindow, text.c_str(), length);
        player.PlayVideoByMultiCast(kWindow, QV_MULTICAST_BY_CLIENT, text.c_str());
        player.PlayVideoByMultiCast(kWindow, QV_MULTICAST_BY_DEVICE, text.c_str());
        player.CloseAll();
    }
    return 0;
}
