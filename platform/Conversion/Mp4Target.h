#pragma once

#include "Conversion/SoundTrack.h"
#include "Conversion/Target.h"

namespace Conversion
{

/// Fragmented MP4, a fragment for each GOP. The stream tells only when a picture is shown, so a fragment is gathered
/// whole: its decoding times are then the same times in rising order.
class CMp4Target final : public CTarget
{
public:
    explicit CMp4Target(Output output) : m_fnOutput(std::move(output)) {}

    void Begin(const Container::Head& /*head*/) override {} // The first fragment says what the tracks are.
    void Write(Container::Frame frame, Container::ByteView watermark) override;
    void WriteFlushPacket() override {}
    void Finish() override;

private:
    void FollowKeyFrame(const Container::Frame& key);
    void AddPicture(Container::Frame frame);
    void AddSound(const Container::Frame& frame);

    void WriteFragment(std::optional<int64_t> nextMs);
    void OpenMuxer();
    void WritePictures(std::optional<int64_t> nextMs);
    void WritePacket(AVPacket& packet, int track, AVRational unit);
    void Deliver(uint16_t type);

    const Output m_fnOutput;

    Container::VideoCodec m_codec = Container::VideoCodec::None; ///< None until the first key frame.
    int64_t m_iOffsetMs = 0;                                     ///< From the stream's times to the file's.
    int64_t m_iLatestMs = -1;                                    ///< Of all pictures so far.
    int64_t m_iWrittenMs = -1;                                   ///< The last decoding time.
    int64_t m_iIntervalMs = 40;                                  ///< How long the last picture lasted.
    bool m_bAwaitsKey = true;

    // The fragment that is being gathered.
    std::vector<Container::Frame> m_vPictures;
    size_t m_uPictureBytes = 0;
    CSoundTrack::Packets m_vSoundPackets;

    std::unique_ptr<CSoundTrack> m_pSound;
    Container::Bytes m_vWritten; ///< What the muxer has put out, and has not been delivered.
    Container::AvPtr<AVIOContext> m_pIo;
    Container::AvPtr<AVFormatContext> m_pMuxer;
};

} // namespace Conversion
