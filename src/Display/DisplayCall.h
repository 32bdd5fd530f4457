#pragma once

// The shape of a display call: log it, refuse it while nothing plays, hand it to what shows the picture, and log how
// that went.

#include "Base/StringUtil.h"
#include "DecodeAdapter/PlayCtrl.h"
#include "InstantReplay/FilePlayer.h"
#include "PlayerCore/PlayerManager.h"

#include <utility>

namespace QuorvidPluginManager
{

inline constexpr char kNotPlayRefusal[] = " is Fails!, not play.";
inline constexpr char kShortPlayStatusRefusal[] = "!, bPlay Status False.";
inline constexpr DisplayWording kSucceedWording = {"is succeed!", "is failed!"};

using FRAMIX::CPlayBase;

/// An operation for AskShown and the like, which hands a display call to what shows the picture.
inline auto Showing(DisplayOperation operation)
{
    return [operation = std::move(operation)](auto& shown) { return shown.Display(operation); };
}

/// The one place that decides what shows the picture.
template <typename Operation>
auto CPlayerManager::AskShown(Operation operation)
{
    return PlaysFile() ? operation(FilePlayer()) : operation(GetPlayCtrl());
}

/// For what must also hold when the stream comes back from a frame-by-frame replay.
template <typename Operation>
auto CPlayerManager::TellShownAndStream(Operation operation)
{
    if (playFile_status == PlayFileStatus::FrameReplay)
    {
        AskShown(operation);
        return operation(GetPlayCtrl());
    }
    return AskShown(operation);
}

template <typename Operation>
int CPlayerManager::CallShown(Operation operation, const char* name, int line)
{
    if (!CheckPlaying(kPlayStatusRefusal, name, line))
    {
        return QV_ERR_NOT_PLAYING;
    }
    return Conclude(AskShown(operation), "", {}, name, line);
}

} // namespace QuorvidPluginManager
