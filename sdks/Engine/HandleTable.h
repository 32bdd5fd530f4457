#pragma once

#include "Runtime/Mutex.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Engine
{

/// A number from 1 up that this SDK has not handed out before.
int32_t NewHandle();

/// Keeps the count that CTestControl::OpenHandles answers.
void CountHandles(int change);

/// The objects that an SDK's handles stand for. Thread-safe; no object is destroyed under its lock.
template <typename T>
class CHandleTable
{
public:
    using Ptr = std::shared_ptr<T>;

    /// Give a NewHandle() when the object had to know its handle before.
    int32_t Add(Ptr object, int32_t handle = NewHandle())
    {
        const CScopedLock lock(m_mtxObjects);
        m_mObjects.emplace(handle, std::move(object));
        CountHandles(1);
        return handle;
    }

    /// Null for a dead handle.
    Ptr Find(int64_t handle) const
    {
        const CScopedLock lock(m_mtxObjects);
        const auto found = m_mObjects.find(handle);
        return found != m_mObjects.end() ? found->second : nullptr;
    }

    /// Null for a dead handle.
    Ptr Remove(int64_t handle)
    {
        const CScopedLock lock(m_mtxObjects);
        auto node = m_mObjects.extract(handle);
        CountHandles(node ? -1 : 0);
        return node ? std::move(node.mapped()) : nullptr;
    }

    std::vector<Ptr> RemoveAll()
    {
        std::vector<Ptr> objects;
        const CScopedLock lock(m_mtxObjects);
        for (auto& [handle, object] : std::exchange(m_mObjects, {}))
        {
            objects.push_back(std::move(object));
            CountHandles(-1);
        }
        return objects;
    }

private:
    mutable CMutex m_mtxObjects{ELockRank::SdkHandles};
    std::map<int64_t, Ptr> m_mObjects QV_GUARDED_BY(m_mtxObjects);
};

} // namespace Engine
