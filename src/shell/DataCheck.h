// Validates the packaged data: every document parses, the stages are complete, the text tables
// agree between the languages. Used by `siege data check`.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct DataProblem {
  std::string file;  // relative to the assets root
  std::string reason;
};

struct DataCheckReport {
  int documents = 0;
  int stages = 0;
  int textKeys = 0;
  std::vector<DataProblem> problems;

  bool clean() const { return problems.empty(); }
  // "checked 75 documents, 30 stages, 412 text keys: no problems" or the problem count.
  std::string Summary() const;
};

class DataCheck {
 public:
  // Called with each check's name as it starts (progress for long runs).
  using Progress = std::function<void(const std::string& step)>;

  explicit DataCheck(std::filesystem::path assetsRoot);
  DataCheckReport Run(const Progress& progress = {}) const;

 private:
  void CheckDocumentsParse(DataCheckReport& report) const;
  void CheckTextTables(DataCheckReport& report) const;
  void CheckStages(DataCheckReport& report) const;

  std::filesystem::path root_;
};
