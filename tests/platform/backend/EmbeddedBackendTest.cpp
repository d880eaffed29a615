// The embedded backend on a real data directory: the user document survives a restart, merges
// keep other fields, increments need the document, payments apply once, and an unreadable
// document is reported and left alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/backend/EmbeddedBackend.h"
#include "platform/core/Files.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct EmbeddedBackendFixture : ::testing::Test {
  fs::path dir =
      fs::temp_directory_path() / ("siege-backend-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { fs::remove_all(dir); }
  void TearDown() override { fs::remove_all(dir); }

  // A fresh instance each time, as after a restart.
  EmbeddedBackend Backend() const { return EmbeddedBackend(dir); }
  std::int64_t Gold() const { return IntField(Backend().GetUserAsync().Result(), "gold", -1); }
};

BackendError::Code CodeOf(Task<void> task) {
  try {
    task.Result();
  } catch (const BackendError& e) {
    return e.code();
  }
  ADD_FAILURE() << "no BackendError";
  return BackendError::Code::Internal;
}

}  // namespace

TEST_F(EmbeddedBackendFixture, UserDocumentKeepsTypedFieldsAcrossRestartsAndMerges) {
  EXPECT_TRUE(Backend().IsReachableAsync().Result());
  EXPECT_TRUE(Backend().GetUserAsync().Result().empty()) << "no document yet";

  Backend()
      .SetUserAsync({{"gold", std::int64_t{5}},
                     {"gem", std::int64_t{2}},
                     {"name", std::string("ナイト")},
                     {"isTestAcount", false},
                     {"ratio", 0.25},
                     {"lastChanged", Timestamp{946684800000000}},
                     {"note", std::monostate{}}})
      .Result();
  Backend().SetUserAsync({{"gem", std::int64_t{9}}}).Result();
  Backend().SetUserAsync({}).Result();

  FieldMap user = Backend().GetUserAsync().Result();
  FieldMap expected{{"gold", std::int64_t{5}},
                    {"gem", std::int64_t{9}},
                    {"name", std::string("ナイト")},
                    {"isTestAcount", false},
                    {"ratio", 0.25},
                    {"lastChanged", Timestamp{946684800000000}},
                    {"note", std::monostate{}}};
  EXPECT_EQ(user, expected);
}

TEST_F(EmbeddedBackendFixture, GoldIncrementsNeedTheDocumentAndPaymentsApplyOnce) {
  EXPECT_EQ(CodeOf(Backend().IncrementGoldAsync(100)), BackendError::Code::NotFound);
  Backend().IncrementGoldAsync(0).Result();
  EXPECT_FALSE(fs::exists(Backend().userPath())) << "a zero increment writes nothing";

  Backend().SetUserAsync({{"gold", std::int64_t{10}}}).Result();
  Backend().IncrementGoldAsync(100).Result();
  Backend().IncrementGoldAsync(-30).Result();
  EXPECT_EQ(Gold(), 80);

  EXPECT_TRUE(Backend().IncrementGoldOnceAsync(500, "stage_reward:1_5").Result());
  EXPECT_FALSE(Backend().IncrementGoldOnceAsync(500, "stage_reward:1_5").Result());
  EXPECT_TRUE(Backend().IncrementGoldOnceAsync(300, "stage_reward:1_10").Result());
  EXPECT_EQ(Gold(), 880);
  EXPECT_THROW(Backend().IncrementGoldOnceAsync(1, "").Result(), BackendError);
}

TEST_F(EmbeddedBackendFixture, AnUnreadableDocumentFailsEveryCallAndIsLeftAlone) {
  Backend().SetUserAsync({{"gold", std::int64_t{1}}}).Result();
  for (const char* bytes : {"{\"gold\":", "[1,2]", "{\"gold\":[1]}"}) {
    SCOPED_TRACE(bytes);
    std::ofstream(Backend().userPath(), std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_THROW(Backend().GetUserAsync().Result(), BackendError);
    EXPECT_EQ(CodeOf(Backend().IncrementGoldAsync(5)), BackendError::Code::Internal);
    EXPECT_EQ(Files::ReadFile(Backend().userPath()), bytes);
  }
}
