#pragma once

#include "Decoder/Engine/Items.h"
#include "Decoder/File/ClipFile.h"

#include <memory>
#include <optional>

namespace FRAMIX
{

/// Where a GOP begins in a file.
struct GopPlace
{
    int64_t keyFrameMs = 0;
    uint64_t offset = 0; ///< The `endOffset` of the frame before it.
};

/// Reads the frames of a file in decoding order, from a key frame on. Not thread-safe.
class CFrameSource
{
public:
    virtual ~CFrameSource() = default;

    /// Nothing at the end.
    virtual std::optional<CodedFrame> Read() = 0;
    /// The next frame is that GOP's key frame.
    virtual void Seek(const GopPlace& place) = 0;
    /// The code that a head would give the container, or 0.
    virtual uint16_t SystemFormat() const = 0;
};

/// Tells by its content how the file is to be read. The file must outlive the source.
std::unique_ptr<CFrameSource> OpenFrameSource(CClipFile& file);

} // namespace FRAMIX
