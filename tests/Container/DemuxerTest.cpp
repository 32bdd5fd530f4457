/*
 * Turns generated clips of several containers and codecs into a pack stream and decodes that
 * stream again, comparing the frame numbers that come out with those the clip holds. The helper
 * writes a head and then a pack for each frame the demuxer still has, so what it returns depends
 * on where the demuxer stands. The other tests cover sound and the inputs that must be refused.
 */
#include "Container/Media/Demuxer.h"
#include "Container/ByteOrder.h"
#include "Container/PackWriter.h"
#include "Support/Clip.h"
#include "Support/Ffmpeg.h"
#include "Support/FrameLabel.h"

#include <gtest/gtest.h>

namespace Container
{
namespace
{

using namespace Test;

/// The head, and all that the demuxer has left.
Bytes ToStream(CDemuxer& demuxer)
{
    Bytes stream;
    AppendBytes(stream, WriteHead(demuxer.GetHead()));
    while (const auto frame = demuxer.Read())
    {
        AppendBytes(stream, WritePack(*frame));
    }
    // An empty read alone does not tell why reading stopped; the status does.
    EXPECT_EQ(demuxer.Status(), DemuxStatus::End);
    return stream;
}

class AnyContainer : public testing::TestWithParam<ClipRecipe>
{};

TEST_P(AnyContainer, BecomesAStreamOfWhichEachGopDecodesAlone)
{
    CDemuxer demuxer;
    ASSERT_EQ(demuxer.OpenFile(ClipPath(GetParam())), DemuxStatus::Ok);
    EXPECT_EQ(DecodeBytes(ToStream(demuxer)).numbers, Numbers(0, 99));

    // The demuxer has been read to its end here, so this also seeks back from there.
    ASSERT_TRUE(demuxer.Seek(2'000));
    const DecodedVideo rest = DecodeBytes(ToStream(demuxer));
    ASSERT_FALSE(rest.numbers.empty());
    // At 40 ms a frame, 2'000 ms is frame 50, so the seek may land on it or before it, never
    // after.
    EXPECT_LE(rest.numbers.front(), 50);
    EXPECT_EQ(rest.numbers, Numbers(rest.numbers.front(), 99));
    EXPECT_EQ(rest.complaints, "");
}

INSTANTIATE_TEST_SUITE_P(Demuxer, AnyContainer,
                         testing::Values(ClipRecipe{.bFrames = 2, .sound = Sound::Aac},
                                         ClipRecipe{.codec = Codec::H265},
                                         ClipRecipe{.codec = Codec::H265, .bFrames = 2, .container = "mkv"},
                                         ClipRecipe{.bFrames = 2, .sound = Sound::Aac, .container = "ts"},
                                         ClipRecipe{.container = "flv"}));

TEST(Demuxer, CarriesSoundThatStockFfmpegDecodes)
{
    CDemuxer demuxer;
    ASSERT_EQ(demuxer.OpenFile(ClipPath({.sound = Sound::Aac})), DemuxStatus::Ok);
    const CTempFolder folder;
    WriteFile(folder.PathOf("stream"), ToStream(demuxer));
    const RunResult run = RunFfmpeg({"-i", folder.PathOf("stream"), "-vn", "-f", "s16le", folder.PathOf("sound")});
    EXPECT_EQ(run.errors, "");
    // Four seconds of 16'000 samples at 2 bytes each make 128'000 bytes; the tolerance is 2'048
    // samples.
    EXPECT_NEAR(static_cast<double>(ReadFile(folder.PathOf("sound")).size()), 4 * 16'000 * 2, 4'096);
}

TEST(Demuxer, FollowsNoPlaylistAndTakesNoFileForAUrl)
{
    const CTempFolder folder;
    WriteFile(folder.PathOf("a.ts"), ReadFile(ClipPath({.container = "ts"})));
    WriteText(folder.PathOf("list.m3u8"),
              "#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXTINF:4,\n" + folder.PathOf("a.ts") + "\n#EXT-X-ENDLIST\n");
    EXPECT_EQ(CDemuxer().OpenFile(folder.PathOf("list.m3u8")), DemuxStatus::NoVideo);
    // FFmpeg itself reads "file:" as a protocol, but OpenFile must take it as part of a file name
    // that does not exist.
    EXPECT_EQ(CDemuxer().OpenFile("file:" + folder.PathOf("a.ts")), DemuxStatus::NotFound);
    EXPECT_NE(CDemuxer().OpenUrl("file:" + folder.PathOf("a.ts"), {}), DemuxStatus::Ok);
}

} // namespace
} // namespace Container
