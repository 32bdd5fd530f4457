#pragma once

#include "Decoder/Picture.h"
#include "Decoder/Render/Geometry.h"

#include <memory>
#include <optional>
#include <string>

struct AVFilterContext;
struct AVFilterGraph;

namespace FRAMIX
{

/// A libavfilter chain that makes one picture of each picture. It has no thread, and is not thread-safe.
class CFilterChain
{
public:
    CFilterChain(const std::string& description, Size size);

    Size PictureSize() const { return m_size; }
    /// Nothing when the chain could not be built, or fails.
    std::optional<Picture> Run(const Picture& picture);

private:
    struct Deleter
    {
        void operator()(AVFilterGraph* graph) const;
    };

    [[nodiscard]] bool Build(const std::string& description);

    const Size m_size;
    std::unique_ptr<AVFilterGraph, Deleter> m_pGraph;
    AVFilterContext* m_pSource = nullptr;
    AVFilterContext* m_pSink = nullptr;
    int64_t m_iPictures = 0;
};

} // namespace FRAMIX
