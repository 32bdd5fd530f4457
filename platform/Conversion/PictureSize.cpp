/*
 * Has FFmpeg's parser read a key frame to learn the picture's width and height.
 */
#include "Conversion/PictureSize.h"

#include "Container/Media/FFmpeg.h"

namespace Conversion
{

PictureSize ReadPictureSize(const Container::Frame& keyFrame)
{
    const AVCodecID codec = Container::ToCodecId(keyFrame.codecs.video);
    const auto context = Container::MakeDecoder(codec);
    const Container::AvPtr<AVCodecParserContext> parser(av_parser_init(codec));
    if (!context || !parser)
    {
        return {};
    }
    const auto padded = Container::MakePacket(keyFrame.data);
    uint8_t* frame = nullptr;
    int frameSize = 0;
    // The parser is told that it has a whole frame. Otherwise it would wait for the start of the
    // next one.
    parser->flags |= PARSER_FLAG_COMPLETE_FRAMES;
    av_parser_parse2(parser.get(), context.get(), &frame, &frameSize, padded->data, padded->size, 0, 0, 0);
    return {parser->width, parser->height};
}

} // namespace Conversion
