#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace contentserver {

// Deterministic random numbers for the catalogue. The engine's output is fixed by the C++ standard,
// and the mapping to ranges is our own (the standard distributions differ between libraries), so a
// seed gives the same catalogue with every compiler.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_engine(static_cast<std::uint32_t>(seed ^ (seed >> 32))) {}

    std::uint32_t next() { return static_cast<std::uint32_t>(m_engine()); }

    // A number from lo to hi, both included.
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint32_t>(hi - lo + 1)); }

    bool chance(int percent) { return range(1, 100) <= percent; }

    template <class T>
    const T& pick(const std::vector<T>& items) { return items[static_cast<std::size_t>(range(0, static_cast<int>(items.size()) - 1))]; }

    template <class T>
    void shuffle(std::vector<T>& items)
    {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::size_t j = next() % i;
            std::swap(items[i - 1], items[j]);
        }
    }

    // Mixes a few numbers into one well-spread seed (splitmix64), for per-image seeds.
    static std::uint64_t mix(std::uint64_t a, std::uint64_t b = 0, std::uint64_t c = 0)
    {
        std::uint64_t z = a * 0x9E3779B97F4A7C15ull + b * 0xBF58476D1CE4E5B9ull + c * 0x94D049BB133111EBull + 0x632BE59BD9B4E019ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    std::mt19937 m_engine;
};

} // namespace contentserver
