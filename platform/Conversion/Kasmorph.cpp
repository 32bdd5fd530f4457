/*
 * Answers the exported C calls by running their work on a session from one shared table, and turns
 * a thrown Failure into a result code. The two create calls only store settings under a new
 * handle. A start then gives the session either a converter, which the input calls feed and whose
 * output goes to the registered callback, or a file job, which is asked for its progress. A call
 * that finds the one it needs missing answers KASMO_ERR_ORDER. A stop clears the session, which
 * can then be started again.
 */
#include "quorvid/sdk/kasmorph.h"

#include "Base/Singleton.h"
#include "Container/PackWriter.h"
#include "Conversion/FileJob.h"
#include "Runtime/Mutex.h"

#include <map>

using namespace Conversion;

namespace
{

// KASMO_InputPrivateData checks a size against the public limit only, so the two limits have to
// agree.
static_assert(KASMO_MAX_PRIVATE_DATA == Container::kMaxWatermarkSize);

/// What a handle stands for. From its start to its stop it has a converter or a job.
struct Session
{
    Settings settings;
    KASMO_OutputCallBack callback = nullptr;
    void* user = nullptr;
    std::unique_ptr<CConverter> converter;
    std::unique_ptr<CFileJob> job;
};

// The mutex guards the table and the counter, not what is inside a session. It is free again
// before a session's work runs, so long work on one handle does not hold up calls on others.
class CSessions
{
public:
    KASMO_HANDLE Add(Settings settings)
    {
        const CScopedLock lock(m_mtxSessions);
        // Handles count up from 1, so a null handle is never given out, and the number of a
        // released session is not taken by the next one.
        const auto handle = reinterpret_cast<KASMO_HANDLE>(++m_uLastHandle);
        m_mSessions[handle] = std::make_shared<Session>(Session{std::move(settings)});
        return handle;
    }

    std::shared_ptr<Session> Find(KASMO_HANDLE handle)
    {
        const CScopedLock lock(m_mtxSessions);
        const auto found = m_mSessions.find(handle);
        Require(found != m_mSessions.end(), KASMO_ERR_HANDLE);
        return found->second;
    }

    void Remove(KASMO_HANDLE handle)
    {
        const CScopedLock lock(m_mtxSessions);
        m_mSessions.erase(handle);
    }

private:
    CMutex m_mtxSessions{ELockRank::ConverterSessions};
    std::map<KASMO_HANDLE, std::shared_ptr<Session>> m_mSessions QV_GUARDED_BY(m_mtxSessions);
    uintptr_t m_uLastHandle QV_GUARDED_BY(m_mtxSessions) = 0;
};

CSessions& Sessions()
{
    return Base::singleton<CSessions>::instance();
}

/// The frame of the calls on a session.
template <typename Work>
int32_t WithSession(KASMO_HANDLE handle, Work work)
{
    // The shared pointer from Find lives until `work` returns, so a session that is removed
    // meanwhile stays valid for this call.
    return CodeOf([&] { work(*Sessions().Find(handle)); });
}

Container::ByteView Viewed(const uint8_t* data, uint32_t size)
{
    // Null with size 0 is an empty view, while null with size 5 is refused.
    Require(data != nullptr || size == 0, KASMO_ERR_PARAMETER);
    return {data, size};
}

CConverter& ConverterOf(const Session& session)
{
    Require(session.converter != nullptr, KASMO_ERR_ORDER);
    return *session.converter;
}

void StartConverter(Session& session)
{
    session.converter = std::make_unique<CConverter>(session.settings, [&session](const KASMO_OUTPUT& output) {
        // The callback is looked up at each output, so one registered after the start still takes
        // effect. Without one the output is dropped. The session owns the converter, so the
        // captured reference stays valid.
        if (session.callback != nullptr)
        {
            session.callback(&output, session.user);
        }
    });
    session.converter->Begin();
}

void Refuse(Session& /*session*/)
{
    throw Failure{KASMO_ERR_NOT_SUPPORTED};
}

int32_t Create(KASMO_HANDLE* handle, const KASMO_CREATE_PARAM& param)
{
    return CodeOf([&] {
        Require(handle != nullptr, KASMO_ERR_PARAMETER);
        Require(param.enTgtType == TRANS_SYSTEM_MPEG2_PS || param.enTgtType == TRANS_SYSTEM_MPEG4,
                KASMO_ERR_NOT_SUPPORTED);
        // Without a source head its length is ignored, so null with a length of 40 counts as an
        // empty head and is not refused.
        const Container::ByteView head = Viewed(param.pSrcInfo, param.pSrcInfo != nullptr ? param.dwSrcInfoLen : 0);
        *handle = Sessions().Add({{head.begin(), head.end()}, param.enTgtType, param.dwTgtPackSize, param.tStartTime});
    });
}

} // namespace

int32_t KASMO_Create(KASMO_HANDLE* pHandle, const KASMO_CREATE_PARAM* pParam)
{
    return pParam != nullptr ? Create(pHandle, *pParam) : KASMO_ERR_PARAMETER;
}

int32_t KASMO_CreateEx(KASMO_HANDLE* pHandle, int32_t iParamType, const KASMO_CREATE_PARAM_EX* pParam)
{
    // The length is signed here, and has to be checked before the cast: -1 would become
    // 4294967295.
    if (iParamType != KASMO_SOURCE_HEAD || pParam == nullptr || pParam->iSrcInfoType != KASMO_SOURCE_HEAD ||
        pParam->iSrcInfoLen < 0)
    {
        return KASMO_ERR_PARAMETER;
    }
    return Create(pHandle, {pParam->pSrcInfo, static_cast<uint32_t>(pParam->iSrcInfoLen), pParam->enTgtType});
}

int32_t KASMO_Release(KASMO_HANDLE hSession)
{
    // WithSession still holds the session while it is erased, so its destructor, which may have a
    // running job to break off, does not run under the table's lock.
    return WithSession(hSession, [&](Session& /*session*/) { Sessions().Remove(hSession); });
}

int32_t KASMO_RegisterDetailDataCallBack(KASMO_HANDLE hSession, KASMO_OutputCallBack fnOutput, void* pUser)
{
    return WithSession(hSession, [&](Session& session) {
        session.callback = fnOutput;
        session.user = pUser;
    });
}

int32_t KASMO_Start(KASMO_HANDLE hSession, const char* pSrcPath, const char* pTgtPath)
{
    return WithSession(hSession, [&](Session& session) {
        // Two paths start a file job and none starts a converter. One alone is refused.
        Require((pSrcPath == nullptr) == (pTgtPath == nullptr), KASMO_ERR_PARAMETER);
        Require(!session.converter && !session.job, KASMO_ERR_ORDER);
        if (pSrcPath == nullptr)
        {
            return StartConverter(session);
        }
        session.job = std::make_unique<CFileJob>(session.settings, pSrcPath, pTgtPath);
    });
}

int32_t KASMO_InputData(KASMO_HANDLE hSession, int32_t iType, const uint8_t* pData, uint32_t dwDataLen)
{
    return WithSession(hSession, [&](Session& session) {
        Require(iType == KASMO_INPUT_STREAM, KASMO_ERR_NOT_SUPPORTED);
        ConverterOf(session).Input(Viewed(pData, dwDataLen));
    });
}

int32_t KASMO_InputPrivateData(KASMO_HANDLE hSession, uint32_t dwType, uint32_t dwTimeStamp, const uint8_t* pData,
                               uint32_t dwDataLen)
{
    return WithSession(hSession, [&](Session& session) {
        Require(dwType == KASMO_PRIVATE_WATERMARK && dwTimeStamp == KASMO_FROM_NOW_ON, KASMO_ERR_NOT_SUPPORTED);
        Require(dwDataLen <= KASMO_MAX_PRIVATE_DATA, KASMO_ERR_PARAMETER);
        ConverterOf(session).SetWatermark(Viewed(pData, dwDataLen));
    });
}

int32_t KASMO_GetTransPercent(KASMO_HANDLE hSession, uint32_t* pPercent)
{
    return WithSession(hSession, [&](Session& session) {
        Require(pPercent != nullptr, KASMO_ERR_PARAMETER);
        Require(session.job != nullptr, KASMO_ERR_ORDER);
        *pPercent = session.job->Percent();
        // The percentage has been stored by now, so a caller learns how far a failed job came as
        // well as why it failed.
        const int32_t result = session.job->Result();
        Require(result == KASMO_OK, result);
    });
}

int32_t KASMO_Stop(KASMO_HANDLE hSession)
{
    return WithSession(hSession, [&](Session& session) {
        if (session.job)
        {
            // Stopping a job answers KASMO_OK whatever its result was. That result is told by
            // KASMO_GetTransPercent, and is gone after this.
            return session.job.reset();
        }
        // The code is kept until the converter has been removed, so a failing Finish still leaves
        // the session stopped.
        const int32_t result = CodeOf([&] { ConverterOf(session).Finish(); });
        session.converter.reset();
        Require(result == KASMO_OK, result);
    });
}

int32_t KASMO_EnableCapacity(KASMO_HANDLE hSession, uint32_t /*dwCapacity*/)
{
    return WithSession(hSession, Refuse);
}

int32_t KASMO_SetEncryptKey(KASMO_HANDLE hSession, int32_t /*iType*/, const char* /*pKey*/, uint32_t /*dwKeyLen*/)
{
    return WithSession(hSession, Refuse);
}
