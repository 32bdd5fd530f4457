/*
 * Feeds planar 4:2:0 pictures through a libavfilter graph and gives back the filtered ones. The
 * constructor builds the graph between a source and a sink, and Run pushes a picture into the one
 * and pulls the result from the other in the same call. A failed build leaves the graph null,
 * which Run tests before it uses the two filter pointers.
 */
#include "Decoder/Enhance/FilterChain.h"

#include "Base/Log.h"
#include "Base/StringUtil.h"
#include "Container/Media/FFmpeg.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

#include <algorithm>

namespace FRAMIX
{

void CFilterChain::Deleter::operator()(AVFilterGraph* graph) const
{
    avfilter_graph_free(&graph);
}

CFilterChain::CFilterChain(const std::string& description, Size size) : m_size(size)
{
    Container::SilenceFFmpeg();
    if (!Build(description))
    {
        LOG_WARN("The filters %s cannot be built for %dx%d.", description.c_str(), size.width, size.height);
        m_pGraph.reset();
    }
}

bool CFilterChain::Build(const std::string& description)
{
    m_pGraph.reset(avfilter_graph_alloc());
    if (!m_pGraph)
    {
        return false;
    }
    m_pGraph->nb_threads = 1;
    // The names after the @ let the lookups below find both ends of the graph. A time base of 1
    // lets Run use a plain picture count as the time.
    const std::string whole =
        Base::Format("buffer@source=video_size=%dx%d:pix_fmt=yuv420p:time_base=1,%s,buffersink@sink", m_size.width,
                     m_size.height, description.c_str());
    if (avfilter_graph_parse_ptr(m_pGraph.get(), whole.c_str(), nullptr, nullptr, nullptr) < 0 ||
        avfilter_graph_config(m_pGraph.get(), nullptr) < 0)
    {
        return false;
    }
    m_pSource = avfilter_graph_get_filter(m_pGraph.get(), "buffer@source");
    m_pSink = avfilter_graph_get_filter(m_pGraph.get(), "buffersink@sink");
    return m_pSource && m_pSink;
}

std::optional<Picture> CFilterChain::Run(const Picture& picture)
{
    // The frame does not own the pixels, so the chain takes a copy, which its filters may write to.
    Container::AvPtr<AVFrame> frame = Container::MakeFrame();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = picture.width;
    frame->height = picture.height;
    // Rises by one with each picture, so the graph sees increasing times.
    frame->pts = m_iPictures++;
    std::ranges::copy(picture.planes, frame->data);
    std::ranges::copy(picture.strides, frame->linesize);
    const std::shared_ptr<AVFrame> filtered = Container::MakeFrame();
    if (!m_pGraph || av_buffersrc_write_frame(m_pSource, frame.get()) < 0 ||
        av_buffersink_get_frame(m_pSink, filtered.get()) < 0)
    {
        return std::nullopt;
    }

    // Starts from the input to keep its other fields, then swaps in the filtered planes. The owner
    // keeps the frame, and so those planes, alive as long as the result needs them.
    Picture result = picture;
    std::copy_n(filtered->data, Picture::kPlaneCount, result.planes.begin());
    std::copy_n(filtered->linesize, Picture::kPlaneCount, result.strides.begin());
    result.owner = filtered;
    return result;
}

} // namespace FRAMIX
