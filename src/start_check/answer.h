#pragma once

#include <optional>
#include <string>
#include <utility>

namespace start_check {

// What a source says when asked for something: the thing, plainly nothing (no such file, no
// such folder), or that it cannot tell, and why. A check that cannot tell refuses the start.
template <typename T>
class Answer {
 public:
  static Answer of(T value) { return Answer(std::move(value), State::known, {}); }
  static Answer nothing() { return Answer({}, State::known, {}); }
  static Answer unknown(std::string reason) { return Answer({}, State::unknown, std::move(reason)); }
  // Cannot tell because the caller may not look there.
  static Answer denied(std::string reason) { return Answer({}, State::denied, std::move(reason)); }

  bool known() const { return state_ == State::known; }
  const std::optional<T>& value() const& { return value_; }
  std::optional<T> value() && { return std::move(value_); }
  // Why it cannot tell; empty when it can.
  const std::string& failure() const { return failure_; }
  bool denied() const { return state_ == State::denied; }

 private:
  enum class State { known, unknown, denied };
  Answer(std::optional<T> value, State state, std::string failure)
      : value_(std::move(value)), state_(state), failure_(std::move(failure)) {}
  std::optional<T> value_;
  State state_;
  std::string failure_;
};

}  // namespace start_check
