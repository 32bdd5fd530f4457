/*
 * Drives the conversion library through its C interface, once with data pushed in and collected by
 * a callback, once from file to file. The fixture owns one session: it is created with a target
 * format, started, fed and stopped, and released when the test ends. Clips become packs stamped
 * with recording times, and the results are decoded or demuxed again, so the tests judge frame
 * numbers, times and sound rather than bytes.
 */
#include "quorvid/sdk/kasmorph.h"

#include "Container/ByteOrder.h"
#include "Container/Media/Demuxer.h"
#include "Container/PackReader.h"
#include "Container/PackWriter.h"
#include "SdkSupport/Blocks.h"
#include "Support/Clip.h"
#include "Support/Ffmpeg.h"
#include "Support/FrameLabel.h"

#include <gmock/gmock.h>

namespace Test
{
namespace
{

using Container::ByteView;

/// The packs of a clip's frames from `firstMs` up to `endMs`, as a recording has them.
Bytes Packs(const ClipRecipe& recipe, int64_t firstMs = 0, int64_t endMs = INT32_MAX)
{
    Container::CDemuxer demuxer;
    // A clip that cannot be opened yields no packs, which the tests' expectations catch.
    static_cast<void>(demuxer.OpenFile(ClipPath(recipe)));
    Bytes stream;
    // Reading stops only at a key frame, so the last group of pictures stays whole. The beginning
    // may fall inside a group: from 1'500 ms the first frame is 38. Once one frame is in, the time
    // is no longer asked, because B-frames can follow with earlier times.
    for (auto frame = demuxer.Read(); frame && !(frame->IsKey() && frame->timeMs >= endMs); frame = demuxer.Read())
    {
        if (!stream.empty() || frame->timeMs >= firstMs)
        {
            frame->timeMs += kRecordingBeginMs;
            Container::AppendBytes(stream, Container::WritePack(*frame));
        }
    }
    return stream;
}

class Conversion : public testing::Test
{
protected:
    // The release runs before the members are destroyed, so output delivered during it would still
    // find them.
    ~Conversion() override { EXPECT_EQ(KASMO_Release(m_hSession), KASMO_OK); }

    void Create(int32_t target, ByteView head = {})
    {
        const KASMO_CREATE_PARAM param{head.data(), static_cast<uint32_t>(head.size()), target, 300, kRecordingBeginMs};
        ASSERT_EQ(KASMO_Create(&m_hSession, &param), KASMO_OK);
    }

    void Start(int32_t target, ByteView head = {})
    {
        Create(target, head);
        const auto onOutput = [](const KASMO_OUTPUT* output, void* user) {
            auto& test = *static_cast<Conversion*>(user);
            test.m_output.Add(output->wDataType, {output->pData, output->dwDataLen});
            test.m_size = {output->dwWidth, output->dwHeight};
        };
        // The callback is registered before the start because the head is delivered by the start
        // itself. Null paths leave the data to Input and the callback.
        ASSERT_EQ(KASMO_RegisterDetailDataCallBack(m_hSession, onOutput, this), KASMO_OK);
        ASSERT_EQ(KASMO_Start(m_hSession, nullptr, nullptr), KASMO_OK);
    }

    void Input(ByteView stream)
    {
        // The odd block size lets cuts fall anywhere in a pack: 2'000 bytes go in as 777, 777 and
        // 446. A failed assertion leaves only this helper, not the test.
        for (size_t at = 0; at < stream.size(); at += 777)
        {
            const auto size = static_cast<uint32_t>(std::min<size_t>(777, stream.size() - at));
            ASSERT_EQ(KASMO_InputData(m_hSession, KASMO_INPUT_STREAM, &stream[at], size), KASMO_OK);
        }
    }

    /// The job's result.
    int32_t ConvertFile(const Bytes& content)
    {
        WriteFile(m_folder.PathOf("source"), content);
        uint32_t percent = 0;
        int32_t result = KASMO_Start(m_hSession, m_folder.PathOf("source").c_str(), m_strTarget.c_str());
        // Waiting ends at a failed start, at the first error from polling, or at 100 percent. The
        // assignment inside the condition keeps that error as the result, and relies on success
        // being zero.
        EXPECT_TRUE(WaitUntil([&] {
            return result != KASMO_OK || (result = KASMO_GetTransPercent(m_hSession, &percent)) || percent == 100;
        }));
        KASMO_Stop(m_hSession);
        return result;
    }

    KASMO_HANDLE m_hSession = nullptr;
    CBlocks m_output;
    std::pair<uint32_t, uint32_t> m_size;
    const CTempFolder m_folder;
    // Declared after the folder, since members are initialised in this order and the path needs
    // it.
    const std::string m_strTarget = m_folder.PathOf("target.mp4");
};

TEST_F(Conversion, AnOrdinaryContainerBecomesPacksThatCarryTheWatermark)
{
    const Bytes file = ReadFile(ClipPath({.codec = Codec::H265, .bFrames = 2, .height = 90, .container = "ts"}));
    const Bytes watermark = {1, 2, 3, 4, 5, 6, 7, 8};
    // The first 40 bytes serve as the head and are not repeated in the input, which goes on at
    // byte 40. The watermark is set between the two, before any frame can come out, so every pack
    // must carry it.
    Start(TRANS_SYSTEM_MPEG2_PS, ByteView(file).first(40));
    EXPECT_THAT(m_output.Types(), testing::ElementsAre(KASMO_OUTPUT_HEAD));
    ASSERT_EQ(KASMO_InputPrivateData(m_hSession, KASMO_PRIVATE_WATERMARK, KASMO_FROM_NOW_ON, watermark.data(), 8), 0);
    Input(ByteView(file).subspan(40));
    ASSERT_EQ(KASMO_Stop(m_hSession), KASMO_OK);

    EXPECT_EQ(m_size, std::pair(160u, 90u));
    EXPECT_EQ(DecodeBytes(m_output.Joined()).numbers, Numbers(0, 99));
    EXPECT_EQ(FramesIn(m_output.Joined()).at(0).timeMs, kRecordingBeginMs);
    Container::CPackReader reader;
    reader.Append(m_output.Joined());
    while (const auto pack = reader.Next())
    {
        EXPECT_TRUE(std::ranges::equal(pack->watermark, watermark));
    }
}

class ConversionToMp4 : public Conversion, public testing::WithParamInterface<ClipRecipe>
{};

TEST_P(ConversionToMp4, BeginsAtAKeyFrameAndRunsOnEvenlyAcrossASeek)
{
    Start(TRANS_SYSTEM_MPEG4);
    // The first part begins at frame 38, so frames up to the key frame 50 must be dropped. The
    // second jumps back in time and gives frames 0 to 24.
    Input(Packs(GetParam(), 1'500));
    Input(Packs(GetParam(), 0, 1'000));
    ASSERT_EQ(KASMO_Stop(m_hSession), KASMO_OK);
    WriteFile(m_strTarget, m_output.Joined());

    std::vector<int> expected = Numbers(50, 99);
    std::ranges::copy(Numbers(0, 24), std::back_inserter(expected));
    const DecodedVideo video = DecodeFile(m_strTarget);
    EXPECT_EQ(video.numbers, expected);
    EXPECT_EQ(video.complaints, "");

    Container::CDemuxer demuxer;
    ASSERT_EQ(demuxer.OpenFile(m_strTarget), Container::DemuxStatus::Ok);
    std::vector<int> slots;
    while (const auto frame = demuxer.Read())
    {
        if (frame->IsVideo())
        {
            // The 50 and 25 frames must fill the slots 0 to 74 without gap or overlap. A time off
            // the 40 ms grid becomes -1 and fails the comparison; sorting is needed because
            // B-frames are stored out of display order.
            slots.push_back(frame->timeMs % 40 == 0 ? static_cast<int>(frame->timeMs / 40) : -1);
        }
    }
    std::ranges::sort(slots);
    EXPECT_EQ(slots, Numbers(0, 74));

    if (GetParam().sound != Sound::None)
    {
        const std::string sound = m_folder.PathOf("sound");
        EXPECT_THAT(Probe(m_strTarget, "stream=codec_name"), testing::HasSubstr("aac"));
        EXPECT_EQ(RunFfmpeg({"-i", m_strTarget, "-vn", "-ar", "8000", "-f", "u8", sound}).errors, "");
        const Bytes samples = ReadFile(sound);
        // 75 frames last three seconds. In unsigned 8-bit samples silence is 128, so the peak
        // expected is 64 above it.
        EXPECT_NEAR(static_cast<double>(samples.size()), 3 * 8'000, 2'000);
        EXPECT_NEAR(std::ranges::max(samples), 128 + 64, 30);
    }
}

// A frame of 400'000 bytes needs at least seven PES packets.
INSTANTIATE_TEST_SUITE_P(Conversion, ConversionToMp4,
                         testing::Values(ClipRecipe{.sound = Sound::ALaw},
                                         ClipRecipe{.bFrames = 2, .sound = Sound::Aac},
                                         ClipRecipe{.codec = Codec::H265, .bFrames = 3},
                                         ClipRecipe{.bFrames = 2, .paddedFrameSize = 400'000}));

TEST_F(Conversion, AFileIsCompleteAtAHundredPercentOrIsNotLeftBehind)
{
    Create(TRANS_SYSTEM_MPEG4);
    EXPECT_EQ(ConvertFile(Bytes(5'000, 'x')), KASMO_ERR_STREAM);
    EXPECT_FALSE(FileExists(m_strTarget));

    const Bytes stream = Packs({});
    // Losing the first 100 bytes spoils the first key frame, so output begins at the next one,
    // frame 25. Losing the last 5 cuts frame 99 short, and 98 becomes the last.
    EXPECT_EQ(ConvertFile({stream.begin() + 100, stream.end() - 5}), KASMO_OK);
    EXPECT_EQ(DecodeFile(m_strTarget).numbers, Numbers(25, 98));

    // The target now exists, and the job must refuse it and leave its contents alone; the whole
    // stream would have given frames 0 to 99.
    EXPECT_EQ(ConvertFile(stream), KASMO_ERR_TARGET_FILE);
    EXPECT_EQ(DecodeFile(m_strTarget).numbers, Numbers(25, 98));
}

} // namespace
} // namespace Test
