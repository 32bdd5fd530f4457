#pragma once

#include "bench/Meters.h"

#include <array>
#include <memory>

namespace Test
{
class CSdk;
}

namespace Bench
{

/// The stages of a paused seek, each from the end of the one before.
enum class SeekStage
{
    Asked,   ///< From the call until the source is asked for the new position.
    Block,   ///< Until the source's first block reaches the library.
    Fed,     ///< Until the first frame reaches the decoder.
    Decoded, ///< Until the seek's picture is decoded.
    Shown,   ///< Until the window shows it.
};
inline constexpr size_t kSeekStages = 5;

/// Of the seeks, beside the stages.
struct SeekTimes
{
    std::array<CTimes, kSeekStages> stages;
    /// Within decoding: from the first frame until the seek's own frame reaches the decoder.
    CTimes seekFrameFed;
};

class CInstants;

/// Takes the instants of a player's seeks as the source SDK's test control, the stream-data callback and the decoder's
/// probe show them. Made once the environment has started and before the player starts; one at a time.
class CSeekStages
{
public:
    explicit CSeekStages(int handle);
    ~CSeekStages();

    /// Just before the seek's call.
    void Begin();
    /// Once the window shows the picture of `pictureMs`.
    void End(int64_t pictureMs);

    const SeekTimes& Times() const { return m_times; }

private:
    CInstants& m_instants;
    std::unique_ptr<Test::CSdk> m_pSdk;
    Clock::time_point m_begin;
    SeekTimes m_times;
};

} // namespace Bench
