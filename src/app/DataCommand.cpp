/*
 * Chooses the data folder, runs DataCheck over it and turns the report into output and an exit
 * code. Progress goes to standard error and findings to standard output, so the findings can be
 * piped on their own.
 */
#include "app/DataCommand.h"

#include <exception>
#include <iostream>

#include "platform/core/PackagedText.h"
#include "shell/DataCheck.h"

int RunDataCheck(const DataCheckOptions& options) {
  // Finding the root is inside the try as well, so an exception there also ends in code 2.
  try {
    std::filesystem::path root = options.assets.empty() ? engine::PackagedText::Root()
                                                        : std::filesystem::path(options.assets);
    std::cerr << "data check: " << root.string() << "\n";
    DataCheckReport report = DataCheck(root).Run(
        [](const std::string& step) { std::cerr << "  checking " << step << "...\n"; });
    for (const DataProblem& problem : report.problems)
      std::cout << problem.file << ": " << problem.reason << "\n";
    std::cout << report.Summary() << "\n";
    return report.clean() ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "siege data check: " << e.what() << "\n";
    return 2;
  }
}
