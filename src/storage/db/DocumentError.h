// A stored or packaged document that cannot be read; what() and path() name the document.
#pragma once

#include <stdexcept>
#include <string>

class DocumentError : public std::runtime_error {
 public:
  DocumentError(const std::string& path, const std::string& reason)
      : std::runtime_error("cannot read document " + path + ": " + reason), path_(path) {}
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};
