/*
 * Links the open scopes of each thread into a list that runs through the scope objects themselves:
 * a constructor makes its scope the head, the destructor puts the outer one back, and the queries
 * walk outward. Scopes on a thread must therefore end in the reverse order of their construction.
 */
#include "Common/CallScope.h"

#include <utility>

namespace
{

thread_local const CCallScope* t_innermost = nullptr;

/// Its address marks the host's callbacks.
constexpr char kHost = 0;

} // namespace

CCallScope::CCallScope(const void* owner) : m_pOwner(owner), m_pOuter(std::exchange(t_innermost, this)) {}

CCallScope::~CCallScope()
{
    t_innermost = m_pOuter;
}

int CCallScope::Depth(const void* owner)
{
    int depth = 0;
    for (const CCallScope* scope = t_innermost; scope != nullptr; scope = scope->m_pOuter)
    {
        depth += scope->m_pOwner == owner ? 1 : 0;
    }
    return depth;
}

std::vector<const void*> CCallScope::Owners()
{
    std::vector<const void*> owners;
    for (const CCallScope* scope = t_innermost; scope != nullptr; scope = scope->m_pOuter)
    {
        owners.push_back(scope->m_pOwner);
    }
    return owners;
}

CHostCallScope::CHostCallScope() : m_scope(&kHost) {}

bool CHostCallScope::IsInside()
{
    return CCallScope::IsInside(&kHost);
}
