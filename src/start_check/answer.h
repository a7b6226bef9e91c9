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
  static Answer of(T value) { return Answer(std::move(value), {}); }
  static Answer nothing() { return Answer({}, {}); }
  static Answer unknown(std::string reason) { return Answer({}, std::move(reason)); }
  // Cannot tell because the caller may not look there.
  static Answer denied(std::string reason) {
    Answer answer({}, std::move(reason));
    answer.denied_ = true;
    return answer;
  }

  bool known() const { return !failure_; }
  const std::optional<T>& value() const { return value_; }
  // Why it cannot tell; empty when it can.
  const std::string& failure() const { return failure_ ? *failure_ : kNone; }
  bool denied() const { return denied_; }

 private:
  Answer(std::optional<T> value, std::optional<std::string> failure)
      : value_(std::move(value)), failure_(std::move(failure)) {}
  inline static const std::string kNone;
  std::optional<T> value_;
  std::optional<std::string> failure_;
  bool denied_ = false;
};

}  // namespace start_check
