#pragma once

#include "Robustness/EverySource.h"

#include <random>

namespace Test
{

class CDice
{
public:
    explicit CDice(uint32_t seed) : m_engine(seed) {}

    /// Both ends included.
    int Between(int least, int most) { return std::uniform_int_distribution(least, most)(m_engine); }
    bool OneIn(int count) { return Between(1, count) == 1; }
    bool Flag() { return OneIn(2); }
    float Fraction() { return std::uniform_real_distribution(0.0F, 1.0F)(m_engine); }
    uint32_t Seed() { return m_engine(); }

    template <typename Range>
    const auto& From(const Range& range)
    {
        return *std::next(std::begin(range), Between(0, static_cast<int>(std::size(range)) - 1));
    }
    template <typename Value>
    Value From(std::initializer_list<Value> values)
    {
        return From<std::initializer_list<Value>>(values);
    }

private:
    std::mt19937 m_engine;
};

/// What a random call is made on, and with.
struct Target
{
    CSite& site;
    CPlayer& player;
    QVPlayType playType;
    QVWindow otherWindow; ///< Some player's, and perhaps gone.
    std::string folder;   ///< For the files that calls make.
    CDice& dice;
};

/// A call of an export, with arguments that are mostly good.
struct RandomCall
{
    const char* name;
    void (*make)(const Target& target);
};

/// Any export that takes a handle or a group, but for QV_DestroyInstance and the setters of the player's own record.
/// Those that move the stream come most often.
const RandomCall& PickCall(CDice& dice);

} // namespace Test
