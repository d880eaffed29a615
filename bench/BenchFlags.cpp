/*
 * Filters argv in place and records what it removed in one function-local static.
 */
#include "BenchFlags.h"

#include <string_view>

namespace bench {
namespace {

BenchFlags& MutableFlags() {
  static BenchFlags flags;
  return flags;
}

}  // namespace

const BenchFlags& Flags() {
  return MutableFlags();
}

void TakeBenchFlags(int& argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--quick")
      MutableFlags().quick = true;
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  // For {bench, --quick, x}, kept ends at 2 and argv[2] becomes null.
  argv[argc] = nullptr;
}

}  // namespace bench
