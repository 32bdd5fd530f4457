#include "InstantReplay/Mp4Converter.h"

#include "Common/SdkEntryPoints.h"
#include "quorvid/codes.h"

#include <chrono>
#include <thread>

namespace InstantReplay
{
namespace
{

using SdkEntryPoints::Kasmorph;

constexpr uint32_t kComplete = 100;
constexpr std::chrono::milliseconds kPollPeriod{5};
constexpr std::chrono::seconds kStallLimit{30};

} // namespace

CMp4Converter::~CMp4Converter()
{
    if (m_hTransHandle != nullptr && Kasmorph.KASMO_Release)
    {
        Kasmorph.KASMO_Release(m_hTransHandle);
    }
}

int CMp4Converter::Start(const StreamHeads& heads, Output output)
{
    if (!Kasmorph.KASMO_CreateEx || !Kasmorph.KASMO_RegisterDetailDataCallBack || !Kasmorph.KASMO_Start ||
        !Kasmorph.KASMO_InputData || !Kasmorph.KASMO_Stop)
    {
        return Check(QV_ERR_SDK_ENTRY_MISSING, "KASMO_CreateEx");
    }
    m_output = std::move(output);
    const KASMO_CREATE_PARAM_EX param{.iSrcInfoType = KASMO_SOURCE_HEAD,
                                      .iSrcInfoLen = static_cast<int32_t>(heads.media.size()),
                                      .pSrcInfo = heads.MediaOrNull(),
                                      .enTgtType = TRANS_SYSTEM_MPEG4};
    int result = Check(Kasmorph.KASMO_CreateEx(&m_hTransHandle, KASMO_SOURCE_HEAD, &param), "KASMO_CreateEx");
    if (result == QV_OK)
    {
        result = Check(Kasmorph.KASMO_RegisterDetailDataCallBack(m_hTransHandle, ConvertDataCallBack, this),
                       "KASMO_RegisterDetailDataCallBack");
    }
    return result != QV_OK ? result : Check(Kasmorph.KASMO_Start(m_hTransHandle, nullptr, nullptr), "KASMO_Start");
}

void CMp4Converter::InputData(ByteView block)
{
    const auto length = static_cast<uint32_t>(block.size());
    if (const int result = Kasmorph.KASMO_InputData(m_hTransHandle, KASMO_INPUT_STREAM, block.data(), length))
    {
        LOG_WARN(m_log, "[ihandle=%d] EX_KASMO_InputData filed error:%d", m_log.Handle(), result);
    }
}

int CMp4Converter::Stop()
{
    return Check(Kasmorph.KASMO_Stop(m_hTransHandle), "KASMO_Stop");
}

void CMp4Converter::ConvertDataCallBack(const KASMO_OUTPUT* output, void* user)
{
    static_cast<CMp4Converter*>(user)->m_output({output->pData, output->dwDataLen});
}

int CMp4Converter::TransLoop(const StreamHeads& heads, const std::string& source, const std::string& target)
{
    if (!Kasmorph.KASMO_Create || !Kasmorph.KASMO_Start || !Kasmorph.KASMO_GetTransPercent || !Kasmorph.KASMO_Stop ||
        !Kasmorph.KASMO_Release)
    {
        LOG_WARN(m_log, QV_ERR_SDK_ENTRY_MISSING, "EX_KASMO_Create NULL.");
        return QV_ERR_SDK_ENTRY_MISSING;
    }
    const KASMO_CREATE_PARAM param{.pSrcInfo = heads.MediaOrNull(),
                                   .dwSrcInfoLen = static_cast<uint32_t>(heads.media.size()),
                                   .enTgtType = TRANS_SYSTEM_MPEG4};
    int result = Check(Kasmorph.KASMO_Create(&m_hTransHandle, &param), "KASMO_Create");
    if (result == QV_OK)
    {
        result = Check(Kasmorph.KASMO_Start(m_hTransHandle, source.c_str(), target.c_str()), "KASMO_Start");
    }
    if (result == QV_OK)
    {
        result = Check(WaitUntilComplete(), "KASMO_GetTransPercent");
        static_cast<void>(Stop()); // The conversion's own result is the one that counts.
    }
    return result;
}

int CMp4Converter::WaitUntilComplete() const
{
    using Clock = std::chrono::steady_clock;

    uint32_t reached = 0;
    for (auto deadline = Clock::now() + kStallLimit; Clock::now() < deadline; std::this_thread::sleep_for(kPollPeriod))
    {
        uint32_t percent = 0;
        const int result = Kasmorph.KASMO_GetTransPercent(m_hTransHandle, &percent);
        if (result != KASMO_OK || percent == kComplete)
        {
            return result;
        }
        if (percent > reached)
        {
            reached = percent;
            deadline = Clock::now() + kStallLimit;
        }
    }
    return QV_ERR_CREATE_FAILED;
}

int CMp4Converter::Check(int result, const char* function) const
{
    if (result != QV_OK)
    {
        LOG_WARN(m_log, result, "[ihandle=%d] EX_%s failed.", m_log.Handle(), function);
    }
    return result;
}

} // namespace InstantReplay
