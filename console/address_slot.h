// Slots of the small tables that keep, by address, what the console worked out for a constant.
#pragma once

#include <cstddef>
#include <cstdint>

// Returns the slot for `address` in a table of 2^bits entries. Constant strings lie close
// together in memory; Fibonacci hashing spreads such neighbours over the whole table.
inline std::size_t address_slot(const void* address, unsigned bits) {
  const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address));
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}
