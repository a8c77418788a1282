#pragma once
// Outcomes of operations that a test expects to succeed: a failure is a
// test failure, and the value is the operation's.

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "pc/failure.h"

namespace paglet::test {

template <typename T>
T Succeeded(Outcome<T> outcome) {
  EXPECT_EQ(outcome.failure, std::nullopt);
  return std::move(outcome.value);
}

inline void Succeeded(std::optional<Failure> failure) { EXPECT_EQ(failure, std::nullopt); }

}  // namespace paglet::test
