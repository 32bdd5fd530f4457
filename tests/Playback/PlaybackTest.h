#pragma once

#include "HostSupport/Recording.h"
#include "Support/HttpFileServer.h"

#include <gmock/gmock.h>

#include <functional>

namespace Test
{

constexpr int kRate = 25;

/// The fastest speed at which every frame still shows, whatever the settings.
constexpr int kFast = 4;

/// More than the pool's ring keeps, since every GOP takes a slot of 64 KiB however small it is.
inline const ClipRecipe kClipOfManyGops{.gop = 1, .frames = 3250, .rate = 250};

/// Where a recording comes from, and how it is coded.
struct Origin
{
    QVStreamMode mode = QV_MODE_DEVICE;
    Codec codec = Codec::H264;
    int bFrames = 0;
};

std::string NameOf(const testing::TestParamInfo<Origin>& instance);

/// A playback player, and one recording that the device and a web server both offer.
class CPlayback
{
public:
    explicit CPlayback(Origin origin = {}, ClipRecipe clip = {}, const IniSettings& settings = {}, int zoneMinutes = 0);

    int Handle() const { return player.Handle(); }
    int LastFrame() const { return m_clip.frames - 1; }
    int Seconds() const { return m_clip.frames / m_clip.rate; }

    /// Offers the recording over HTTP in this way from now on.
    void Serve(HttpResource resource);
    QVBackStreamParam Request(int beginSecond, int endSecond, TimeStyle style = {});
    QVBackStreamParam Request() { return Request(0, Seconds()); }
    /// How many streams have been asked of the device and the server.
    size_t StreamsOpened();

    // Each of these fails the test if what it waits for does not come.

    /// Starts, and makes the play fast as soon as its first picture shows.
    void Start(const QVBackStreamParam& request);
    void Start() { Start(Request()); }
    /// Pauses, and seeks to that second. Nothing is on record but what happens after its frame has shown.
    void HoldAt(int second, TimeStyle style = {});
    /// Seeks while the picture is held, and answers the frames that the seek has shown.
    std::vector<int> SeekHeld(int second, TimeStyle style = {});
    /// Waits for one of the player's waits to come true for as long as play moves on, since a long recording may take
    /// any time on a loaded machine. Answers whether it came true.
    bool WaitWhilePlayMoves(const std::function<bool()>& wait);
    /// Answers the frames played up to the end, and empties the record. The end must be told once.
    std::vector<int> PlayOut();
    std::vector<int> TurnAndPlayOut(QVPlayMode mode);
    /// Answers the frame in the window after the step.
    int Step(bool backward);
    /// Waits until a pause holds the source: the device's stream itself, which the pause or the pool's flow control
    /// pauses. A web server or a URL is held only by the decoder or the pool that takes no more, which no count shows:
    /// for those it waits until no more blocks come.
    void WaitUntilHeld();
    /// Waits until the device has sent the blocks that come before its silence, and the player has had them all.
    void WaitUntilSilent(size_t blocks);
    /// Waits until the paused decoder keeps the device's delivery, which the device counts.
    void WaitUntilDecoderHolds();
    /// Waits until no more blocks come. For a web server only: it cannot tell a client that has stopped reading from
    /// one that reads slowly, and the HTTP source is held only by what it delivers to.
    void WaitForStandstill();

    CHost host;
    CHttpFileServer server;
    CPlayer player{host, QV_PLAY_BACK};

private:
    const std::string& Url();

    const Origin m_origin;
    const ClipRecipe m_clip;
    const int m_iZoneMinutes;
    CTempFolder m_folder;
    std::string m_strUrl;
};

constexpr bool kForward = false;
constexpr bool kBackward = true;

/// `first`, followed by `second`.
std::vector<int> Joined(std::vector<int> first, const std::vector<int>& second);

} // namespace Test
