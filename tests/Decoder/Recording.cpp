/*
 * Reads a numbered clip once through the demuxer, shifts its times to a chosen beginning and keeps
 * each frame both as it is and as a pack of the stream format, grouped by GOP. Gops and KeyFrame
 * then join or copy these packs. The free functions give what goes with them in a stream, and the
 * codings that tests run through.
 */
#include "Decoder/Recording.h"

#include "Container/Media/Demuxer.h"
#include "Container/PackWriter.h"
#include "Support/FrameLabel.h"

#include <stdexcept>

namespace Test
{

CRecording::CRecording(const ClipRecipe& recipe, int64_t beginMs) : m_recipe(recipe), m_iBeginMs(beginMs)
{
    Container::CDemuxer demuxer;
    if (demuxer.OpenFile(ClipPath(recipe)) != Container::DemuxStatus::Ok)
    {
        throw std::runtime_error("The clip cannot be read.");
    }
    while (std::optional<Container::Frame> frame = demuxer.Read())
    {
        frame->timeMs += beginMs;
        if (frame->IsKey())
        {
            // A key frame opens a GOP. The clip must begin with one, or there is no GOP to take
            // the first pack.
            m_vGops.emplace_back();
        }
        m_vGops.back().push_back(Container::WritePack(*frame));
        m_vFrames.push_back(std::move(*frame));
    }
}

Bytes CRecording::Gops(int from, int to) const
{
    Bytes bytes;
    // Integer division picks whole GOPs: with 25 frames in each, Gops(99, 50) takes GOP 3, then 2.
    // A number past the last GOP makes `at` throw.
    for (const int gop : Numbers(from / m_recipe.gop, to / m_recipe.gop))
    {
        for (const Bytes& pack : m_vGops.at(gop))
        {
            bytes = std::move(bytes) + pack;
        }
    }
    return bytes;
}

Bytes CRecording::KeyFrame(int number) const
{
    return m_vGops.at(number / m_recipe.gop).front();
}

Bytes CRecording::AsFile() const
{
    return StreamHead() + Whole();
}

Bytes StreamHead()
{
    const Container::HeadBytes head = Container::WriteHead({});
    return {head.begin(), head.end()};
}

Bytes FlushPacket()
{
    return {Container::kFlushPacket.begin(), Container::kFlushPacket.end()};
}

Bytes operator+(Bytes first, const Bytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::vector<ClipRecipe> AllCodings()
{
    return {{.codec = Codec::H264},
            {.codec = Codec::H264, .bFrames = 2},
            {.codec = Codec::H265},
            {.codec = Codec::H265, .bFrames = 2}};
}

std::string CodingName(const ClipRecipe& recipe)
{
    return std::string(recipe.codec == Codec::H264 ? "H264" : "H265") + (recipe.bFrames > 0 ? "WithB" : "");
}

} // namespace Test
