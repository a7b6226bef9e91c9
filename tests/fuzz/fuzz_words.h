#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A command line from fuzz input: words separated by NUL bytes, as the kernel keeps them.
inline std::vector<std::string> wordsFrom(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.emplace_back();
    } else {
      words.back() += static_cast<char>(data[i]);
    }
  }
  return words;
}

#define FUZZ_CHECK(condition) \
  do {                        \
    if (!(condition)) __builtin_trap(); \
  } while (0)
