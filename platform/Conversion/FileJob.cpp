#include "Conversion/FileJob.h"

namespace Conversion
{
namespace
{

constexpr uint64_t kBlockSize = 1 << 20;
constexpr uint32_t kComplete = 100;

/// What the converter is to take as a file's head. A stream whose head is missing may begin in mid-pack.
Container::Bytes HeadOf(Container::ByteView beginning)
{
    const Container::ByteView head = beginning.first(std::min(beginning.size(), Container::kHeadSize));
    Container::CPackReader reader;
    reader.Append(beginning);
    const bool lacksHead = Container::ClassifyHead(head) == Container::HeadKind::Unknown && reader.Next();
    return lacksHead ? Container::Bytes() : Container::Bytes(head.begin(), head.end());
}

} // namespace

CFileJob::CFileJob(Settings settings, const std::string& sourcePath, std::string targetPath)
    : m_settings(std::move(settings)), m_strTargetPath(std::move(targetPath))
{
    Require(m_source.OpenForReading(sourcePath) == 0, KASMO_ERR_SOURCE_FILE);
    Require(m_target.CreateNew(m_strTargetPath) == 0, KASMO_ERR_TARGET_FILE);
    if (!m_thread.Start("qv-convert", [this] { Run(); }))
    {
        // The failure thrown is the thread's; a target that cannot be removed stays behind.
        static_cast<void>(XRT_DeleteFile(m_strTargetPath));
        throw Failure{KASMO_ERR_RESOURCES};
    }
}

CFileJob::~CFileJob()
{
    m_bBrokenOff = true;
    m_thread.Join();
}

void CFileJob::Run()
{
    const int32_t result = CodeOf([this] { Convert(); });
    if (result != KASMO_OK)
    {
        static_cast<void>(m_target.Close()); // The target is removed, and the job's result says why.
        // The job's result says why; a target that cannot be removed stays behind.
        static_cast<void>(XRT_DeleteFile(m_strTargetPath));
        m_iResult = result;
        return;
    }
    m_uPercent = kComplete;
}

void CFileJob::Convert()
{
    Settings settings = m_settings;
    settings.head = HeadOf(ReadBlock(0));
    CConverter converter(settings, [this](const KASMO_OUTPUT& output) {
        Require(m_target.Write(output.pData, output.dwDataLen) == 0, KASMO_ERR_TARGET_FILE);
    });
    converter.Begin();

    const auto size = static_cast<uint64_t>(m_source.Size());
    for (uint64_t offset = settings.head.size(); offset < size; offset += kBlockSize)
    {
        Require(!m_bBrokenOff, KASMO_ERR_ORDER);
        m_uPercent = static_cast<uint32_t>(offset * kComplete / size);
        converter.Input(ReadBlock(offset));
    }
    converter.Finish();
    Require(m_target.Close() == 0, KASMO_ERR_TARGET_FILE);
}

Container::Bytes CFileJob::ReadBlock(uint64_t offset) const
{
    Container::Bytes block(std::min(kBlockSize, static_cast<uint64_t>(m_source.Size()) - offset));
    Require(m_source.ReadAt(offset, block.data(), block.size()) == 0, KASMO_ERR_SOURCE_FILE);
    return block;
}

} // namespace Conversion
