#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// The calling thread's trace: identifiers that tie together the log lines of one stream. They go nowhere else.
namespace Base::Trace
{

struct Identifiers
{
    std::string trace;
    std::string span;
};

void Begin();
void End();

/// Nothing outside a trace.
std::optional<Identifiers> GetIdentifiers();

/// The trace as one value for another thread to `Adopt`; 0 outside a trace.
int64_t Current();
void Adopt(int64_t value);

} // namespace Base::Trace
