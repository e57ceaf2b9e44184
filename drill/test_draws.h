// Scripted random sources for the drill's unit tests.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "drill/question.h"

// Returns a random source that yields `draws` in turn and fails the test if asked for more (then
// yielding 5, which ends any question's selection).
// `used`, when given, counts the draws taken.
inline Draw scripted_draws(std::vector<int> draws, std::shared_ptr<std::size_t> used = nullptr) {
  if (!used) used = std::make_shared<std::size_t>(0);
  return {nullptr, [draws = std::move(draws), used]() {
            if (*used >= draws.size()) {
              ADD_FAILURE() << "more draws taken than the " << draws.size() << " scripted";
              return 5;
            }
            return draws[(*used)++];
          }};
}
