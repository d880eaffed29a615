// An expected failure of a dialog's action; its message is shown on the dialog's error panel.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

class DialogException : public std::runtime_error {
 public:
  DialogException() : std::runtime_error("") {}
  explicit DialogException(const std::string& message) : std::runtime_error(message) {}
  // `inner` is the failure that caused this one.
  DialogException(const std::string& message, std::exception_ptr inner)
      : std::runtime_error(message), inner_(std::move(inner)) {}

  const std::exception_ptr& inner() const { return inner_; }

 private:
  std::exception_ptr inner_;
};
