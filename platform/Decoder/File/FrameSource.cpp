/*
 * Offers two ways to read frames from a clip file, chosen by its first bytes: one parses packs
 * block by block, the other lets a demuxer pull bytes through callbacks. Both keep their own file
 * offset and bring frame times and offsets to the terms that `GopPlace` uses, so a place taken
 * while indexing can be handed back to `Seek`.
 */
#include "Decoder/File/FrameSource.h"

#include "Container/Media/Demuxer.h"
#include "Decoder/Input/PackParser.h"

#include <deque>
#include <utility>

namespace FRAMIX
{
namespace
{

/// A head and a stream, which may begin and end in the middle of a pack.
class CPackSource final : public CFrameSource
{
public:
    explicit CPackSource(CClipFile& file) : m_file(file) {}

    std::optional<CodedFrame> Read() override
    {
        // A block may complete no frame at all, so reading goes on until one is there or the file
        // ends.
        while (m_frames.empty())
        {
            if (!ReadBlock())
            {
                return std::nullopt;
            }
        }
        CodedFrame frame = std::move(m_frames.front());
        m_frames.pop_front();
        return frame;
    }

    void Seek(const GopPlace& place) override
    {
        // The parser may still hold the beginning of a pack from the old place, which must not be
        // joined to bytes from the new one.
        m_parser = {};
        m_frames.clear();
        m_uOffset = place.offset;
        m_bAwaitsKey = true;
    }

    uint16_t SystemFormat() const override { return Container::kSystemProgramStream; }

private:
    static constexpr size_t kBlockSize = 64 << 10;

    bool ReadBlock()
    {
        const size_t size = m_file.Read(m_uOffset, m_vBlock);
        InputBatch batch;
        m_parser.Parse(Container::ByteView(m_vBlock).first(size), batch);
        for (auto& item : batch.items)
        {
            auto* const frame = std::get_if<CodedFrame>(&item);
            // Damage drops the frames that follow until the next key frame, since they may build
            // on what was lost. A flush mark changes nothing.
            m_bAwaitsKey = frame != nullptr ? m_bAwaitsKey && !frame->IsKey()
                                            : m_bAwaitsKey || std::holds_alternative<InputBatch::Damage>(item);
            if (frame != nullptr && !m_bAwaitsKey)
            {
                // The parser counts from the start of the block. In the block at 65536, a frame
                // that ends at 100 gets 65636, so this must come before `m_uOffset` moves on.
                frame->endOffset += m_uOffset;
                m_frames.push_back(std::move(*frame));
            }
        }
        m_uOffset += size;
        return size > 0;
    }

    CClipFile& m_file;
    Container::Bytes m_vBlock = Container::Bytes(kBlockSize);
    uint64_t m_uOffset = 0;
    CPackParser m_parser;
    std::deque<CodedFrame> m_frames;
    bool m_bAwaitsKey = true;
};

/// An ordinary container. Its times count from its creation time, or from 0.
class CContainerSource final : public CFrameSource
{
public:
    explicit CContainerSource(CClipFile& file) : m_file(file) {}

    [[nodiscard]] bool Open()
    {
        // The callbacks hold `this` and share `m_uOffset`, so the source must stay at its address
        // while the demuxer lives.
        const auto read = [this](std::span<uint8_t> buffer) {
            const size_t size = m_file.Read(m_uOffset, buffer);
            m_uOffset += size;
            return size;
        };
        const auto seek = [this](int64_t offset) {
            m_uOffset = static_cast<uint64_t>(offset);
            return true;
        };
        m_uOffset = 0;
        // `emplace` drops an earlier demuxer, so a second `Open` starts over from the beginning;
        // `Seek` relies on this.
        m_bOpen = m_demuxer.emplace().OpenSource({read, seek, static_cast<int64_t>(m_file.Size())}) ==
                  Container::DemuxStatus::Ok;
        m_iBeginMs = m_bOpen ? m_demuxer->CreationTimeMs().value_or(0) : 0;
        return m_bOpen;
    }

    std::optional<CodedFrame> Read() override
    {
        if (m_keyFrame)
        {
            return std::exchange(m_keyFrame, std::nullopt);
        }
        std::optional<Container::Frame> frame = m_bOpen ? m_demuxer->Read() : std::nullopt;
        if (!frame)
        {
            return std::nullopt;
        }
        frame->timeMs += m_iBeginMs;
        return CodedFrame{std::move(*frame)};
    }

    void Seek(const GopPlace& place) override
    {
        m_keyFrame.reset();
        // Not every container can seek, and some land too late. Reading from the start always gets there.
        if (!m_bOpen || !m_demuxer->Seek(place.keyFrameMs - m_iBeginMs) || !SkipTo(place.keyFrameMs))
        {
            if (Open())
            {
                SkipTo(place.keyFrameMs);
            }
        }
    }

    uint16_t SystemFormat() const override { return m_bOpen ? m_demuxer->SystemFormat() : 0; }

private:
    bool SkipTo(int64_t keyFrameMs)
    {
        std::optional<CodedFrame> frame = Read();
        // Only an exact match succeeds. For 4000, a key frame at 2000 is passed over, while one at
        // 6000 ends the search without success and makes `Seek` start over.
        while (frame && !(frame->IsKey() && frame->timeMs >= keyFrameMs))
        {
            frame = Read();
        }
        if (frame && frame->timeMs == keyFrameMs)
        {
            m_keyFrame = std::move(frame);
        }
        return m_keyFrame.has_value();
    }

    CClipFile& m_file;
    uint64_t m_uOffset = 0;
    std::optional<Container::CDemuxer> m_demuxer;
    bool m_bOpen = false;
    int64_t m_iBeginMs = 0;
    std::optional<CodedFrame> m_keyFrame; ///< What a seek has read ahead.
};

} // namespace

std::unique_ptr<CFrameSource> OpenFrameSource(CClipFile& file)
{
    Container::Bytes head(Container::kHeadSize);
    // A file may be shorter than a head, so only the bytes that were read are classified.
    head.resize(file.Read(0, head));
    if (Container::ClassifyHead(head) == Container::HeadKind::Unknown)
    {
        if (auto container = std::make_unique<CContainerSource>(file); container->Open())
        {
            return container;
        }
    }
    // This takes files with a known head, and also those that no demuxer opens.
    return std::make_unique<CPackSource>(file);
}

} // namespace FRAMIX
