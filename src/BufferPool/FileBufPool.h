#pragma once

#include "Common/LogContext.h"
#include "Runtime/File.h"

#include <cstdint>
#include <span>
#include <string>

namespace BufferPool
{

/// A ring of bytes in a private file that has no name, so that nothing is left behind. Its owner decides what goes
/// where; a block that crosses the end goes on at the beginning. Copies may run side by side, Init and UnInit alone.
/// Init takes the file's room on the disk, and fails where that is missing.
class CFileBufPool
{
public:
    enum class InitResult
    {
        Done = 0,
        AlreadyOpen = 1,
        Failed = 2,
    };

    /// The room that a GOP of this length takes: whole units of 64 KiB.
    static constexpr uint32_t SlotSize(uint32_t length)
    {
        constexpr uint32_t kUnit = 64 * 1024;
        return (length + kUnit - 1) / kUnit * kUnit;
    }

    /// Where ring files lie: in `wanted`; in the temporary folder when that is empty or cannot be created.
    static std::string ChooseFolder(const std::string& wanted);

    [[nodiscard]] InitResult Init(uint32_t size, const std::string& folder, const char* name);
    void UnInit();

    /// 0 or the system's error number, which a full disk is too. The ring stays usable.
    [[nodiscard]] int Fun_InputBlock(uint32_t offset, std::span<const uint8_t> bytes);
    [[nodiscard]] int Fun_OutputBlock(uint32_t offset, std::span<uint8_t> buffer) const;

    void SetLinkInfo(int handle, const std::string& linkInfo);

private:
    [[nodiscard]] int CreateRing(const std::string& path, uint32_t size);
    template <typename Byte, typename Copy>
    [[nodiscard]] int CopyAroundEnd(uint32_t offset, std::span<Byte> bytes, Copy copy) const;

    LogContext m_stLogInfo;
    XRT_File m_file;
    uint32_t m_uRingSize = 0;
};

} // namespace BufferPool
