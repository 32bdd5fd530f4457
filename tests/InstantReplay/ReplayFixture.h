#pragma once

#include "HostSupport/Recording.h"

#include <gtest/gtest.h>

namespace Test
{

/// A player, a camera with GOPs of ten frames, and a folder for what is saved.
class CReplayFixture : public testing::Test
{
protected:
    static constexpr int kCamera = 1;
    static constexpr int kGop = 10;
    static constexpr int kFrameMs = 20;
    static ClipRecipe Camera() { return {.gop = kGop, .frames = 3000, .rate = 1000 / kFrameMs}; }

    explicit CReplayFixture(QVPlayType playType = QV_PLAY_LIVE, const IniSettings& settings = {});

    int Handle() const { return m_player.Handle(); }
    CWindow& Window() { return m_player.Window(); }

    /// Lets the live camera run up to that frame, which then stays. The first call starts it.
    [[nodiscard]] bool RunUpTo(int frame);
    /// Pauses what plays, and answers the frame that it holds.
    int Hold();
    /// Makes steps, backward for a negative count, and answers the frames that they show.
    std::vector<int> Step(int count);

    QVClipsParam ClipRequest() const;
    int StartClip(const QVClipsParam& request) const { return QV_StartClips(Handle(), &request); }
    int StartClip() const { return StartClip(ClipRequest()); }
    /// Stops the clip, and answers its last file.
    std::string StopClip() const;
    std::string LastClipPath() const;
    /// What has been saved, in the order of the names.
    std::vector<std::string> Saved() const { return FilesIn(m_folder.Path()); }

    int PlayFile(const std::string& path, const char* key = nullptr, bool again = false);
    /// Sets one key of "generalconfig". `value` is JSON.
    void Configure(const std::string& key, const std::string& value);

    CTempFolder m_folder;
    CHost m_host;
    CPlayer m_player;

private:
    int m_iFramesSent = 0;
};

/// The replay files that exist beside the library and with the ring files.
std::vector<std::string> ReplayFiles();

/// The frames that the stock `ffmpeg` reads from a clip of either format, between its first key frame and its last
/// whole frame. It must not complain.
std::vector<int> FramesOf(const Bytes& clip);
std::vector<int> FramesOf(const std::string& path);

/// Whether the frames follow one another, with none missing or doubled, and `first` to `last` are among them. Only
/// beyond `last` may B-frames have been cut off.
testing::AssertionResult Covers(const std::vector<int>& frames, int first, int last);

} // namespace Test
