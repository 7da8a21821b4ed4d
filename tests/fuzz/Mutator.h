#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Makes hostile variants of well-formed inputs: flipped, inserted, deleted and repeated
// bytes, absurd numbers in place of numbers, bytes that are not UTF-8, deep nesting, other
// line ends, and pieces of other inputs spliced in. Seeded, so a run can be repeated.
class Mutator {
public:
    explicit Mutator(uint64_t seed) : rng_(seed) {}
    // One variant of `input`; `other` is spliced from (another corpus entry).
    std::string mutate(const std::string& input, const std::string& other);

private:
    size_t below(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng_) : 0; }
    std::string token();
    void replaceNumber(std::string& s);

    std::mt19937_64 rng_;
};
