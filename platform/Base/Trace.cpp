/*
 * Keeps a thread's trace and span in thread-local storage, where a trace of 0 means that the
 * thread has none, and draws a new span each time a trace is begun or adopted.
 */
#include "Base/Trace.h"

#include "Base/StringUtil.h"

#include <cinttypes>
#include <random>

namespace Base::Trace
{
namespace
{

thread_local int64_t t_trace;
thread_local uint32_t t_span;

uint32_t RandomWord()
{
    return std::random_device()();
}

} // namespace

void Begin()
{
    // The lowest bit is set, so that a new trace can never be 0.
    Adopt(static_cast<int64_t>(uint64_t{RandomWord()} << 32 | RandomWord() | 1));
}

void End()
{
    t_trace = 0;
}

std::optional<Identifiers> GetIdentifiers()
{
    if (t_trace == 0)
    {
        return std::nullopt;
    }
    return Identifiers{Format("%016" PRIx64, static_cast<uint64_t>(t_trace)), Format("%08" PRIx32, t_span)};
}

int64_t Current()
{
    return t_trace;
}

void Adopt(int64_t value)
{
    t_trace = value;
    t_span = RandomWord();
}

} // namespace Base::Trace
