/*
 * Exercises anonymous sign-in, the single creation of the settings document and the seeding of
 * rivals. The tests act through service() or further instances from MakeService(), then read back
 * with Stored, Field or store(), so they check what was persisted as well as what was returned.
 * They are value-parameterized and run only for the parameters given where the suite is
 * instantiated at the end.
 */
#include <set>
#include <thread>

#include "ServiceFixture.h"
#include "backend/core/SeedTable.h"

namespace backend::test {
namespace {

class AccountsTest : public ServiceTest {};

// An empty text passes too, so callers check the length as well.
bool IsUrlSafe(const std::string& text) {
  return text.find_first_not_of(
             "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") ==
         std::string::npos;
}

TEST_P(AccountsTest, SignInGivesAnIdAndASecretTheStoreNeverHolds) {
  const SignInResult first = service().SignInAnonymously();
  const SignInResult second = service().SignInAnonymously();
  EXPECT_EQ(first.uid.size(), 28u);
  EXPECT_TRUE(IsUrlSafe(first.uid));
  EXPECT_EQ(first.token.size(), 43u);  // 32 bytes in base64url
  // 32 bytes are 256 bits, which at 6 bits a character need 43. The accepted alphabet has no '=',
  // so a padded token would fail here.
  EXPECT_TRUE(IsUrlSafe(first.token));
  EXPECT_NE(first.uid, second.uid);
  EXPECT_NE(first.token, second.token);

  // The id check also catches a token embedded in a longer id, while the field check compares
  // whole values.
  for (const Document& account : store().RunQuery({"_accounts", {}, std::nullopt, 0})) {
    EXPECT_EQ(account.id.find(first.token), std::string::npos);
    for (const auto& [name, value] : account.fields)
      EXPECT_NE(value, Value{first.token}) << name;
  }

  // Another instance knows the account from the store alone.
  std::unique_ptr<Service> other = MakeService();
  EXPECT_EQ(other->Authenticate(first.token).uid, first.uid);
  EXPECT_EQ(service().Authenticate(second.token).uid, second.uid);
  for (const std::string& bad : {std::string(), std::string("x"), first.token + "x"})
    EXPECT_EQ(ErrorCodeOf([&] { other->Authenticate(bad); }), Error::Code::Unauthenticated) << bad;
}

TEST_P(AccountsTest, SettingsAreCreatedOnceWithTheirDefaults) {
  const Document settings = *Stored("settings", "1");
  EXPECT_EQ(settings.version, 1);
  EXPECT_EQ(settings.fields,
            (Fields{{"version", std::string("0.1")},
                    {"isMaintenance", false},
                    {"randomSeedRangeListEntityJson", std::string(kDefaultSeedTableJson)},
                    {"adFrequency", std::int64_t{4}}}));

  // Later instances, however many start at once, keep what is stored.
  ServiceOptions options = Options();
  options.appVersion = "9.9";
  std::vector<std::thread> starts;
  // The threads read options by reference, so they must be joined before the test changes it
  // below.
  for (int i = 0; i < 4; ++i)
    starts.emplace_back([&] { MakeService(options); });
  for (std::thread& start : starts)
    start.join();
  EXPECT_EQ(Stored("settings", "1")->version, 1);
  EXPECT_EQ(Field("settings", "1", "version"), Value{std::string("0.1")});

  // The embedded backend's settings follow the build that runs it, and only its version.
  options.followAppVersion = true;
  MakeService(options);
  // The stored version is already 9.9, so this start writes nothing and the document stays at
  // version 2.
  MakeService(options);
  EXPECT_EQ(Stored("settings", "1")->version, 2);
  EXPECT_EQ(Field("settings", "1", "version"), Value{std::string("9.9")});
  EXPECT_EQ(Field("settings", "1", "adFrequency"), Value{std::int64_t{4}});
}

TEST_P(AccountsTest, RivalsAreSeededOnceWithASeedForTheirRank) {
  // 500 and 499 sit on either side of a seed boundary: the first draws from 1000 to 1999, the
  // second from 0 to 999. The third call reuses an id, and its new name and rank must not replace
  // the stored ones.
  service().SeedRival({"rival-high", "Knight", 500, SmallFortress(), "{}"});
  service().SeedRival({"rival-low", "Squire", 499, SmallFortress(), "{}"});
  service().SeedRival({"rival-high", "Renamed", 900, SmallFortress(), "{}"});

  const Fields status = Stored("status", "rival-high")->fields;
  EXPECT_EQ(status.at("name"), Value{std::string("Knight")});
  EXPECT_EQ(status.at("rank"), Value{std::int64_t{500}});
  EXPECT_EQ(status.at("state"), Value{std::string("offline")});
  EXPECT_EQ(status.at("isOnlineBattleReady"), Value{true});
  EXPECT_EQ(status.at("isInBattle"), Value{false});
  EXPECT_EQ(status.at("lastBeingAttacked"), Value{kYear2000});
  const std::int64_t high = std::get<std::int64_t>(status.at("battleRandom"));
  const std::int64_t low = std::get<std::int64_t>(Field("status", "rival-low", "battleRandom"));
  EXPECT_TRUE(high >= 1000 && high < 2000) << high;
  EXPECT_TRUE(low >= 0 && low < 1000) << low;
  EXPECT_EQ(Field("users", "rival-high", "craftEntityJson"), Value{SmallFortress()});
  // Checked before Player runs below, so that a player's account cannot be mistaken for a rival's.
  EXPECT_TRUE(store().RunQuery({"_accounts", {}, std::nullopt, 0}).empty());

  // A seeded rival is matched and locked like any player.
  const Caller alice = Player("alice");
  EXPECT_NO_THROW(LockAndDeposit(alice, "rival-high"));
  EXPECT_EQ(ErrorCodeOf([&] {
              service().SeedRival({"bad id", "x", 500, SmallFortress(), "{}"});
            }),
            Error::Code::InvalidArgument);
}

SIEGE_STORE_ENGINES(AccountsTest);

}  // namespace
}  // namespace backend::test
