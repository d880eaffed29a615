// Assets by address: asynchronous cached loads, labels, bad addresses, and templates.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Scheduler.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace engine;

namespace {

// Carries the address it was loaded from, so that a test can tell which loader made it.
struct Sprite {
  std::string picture;
};

struct AssetsFixture : ::testing::Test {
  HeadlessPlatform platform;
  Engine engine{platform};
  Assets& assets = engine.AddSystem<Assets>();
  // Counts loader runs, which tells a cached answer from a new load.
  int loads = 0;

  // The loader runs in a later frame, after this call has returned, so it keeps its own copy of
  // the address.
  void RegisterSprite(const std::string& address, std::vector<std::string> labels = {}) {
    assets.Register<Sprite>(
        address,
        [this, address] {
          ++loads;
          return std::make_shared<Sprite>(Sprite{address});
        },
        std::move(labels));
  }
};

// Passes only if the call throws the given type and the message contains the name. An exception
// outside that type isn't caught here and fails the test.
template <class Exception>
void ExpectNamed(const std::function<void()>& call, const std::string& name) {
  try {
    call();
    ADD_FAILURE() << "expected an exception naming " << name;
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
  }
}

}  // namespace

TEST_F(AssetsFixture, LoadsCompleteOnALaterFrameAndShareOneCachedLoad) {
  RegisterSprite("Icons/Knight");
  // Both requests are made before any frame runs, so the second can't find a finished load; it has
  // to join the first.
  Task<std::shared_ptr<Sprite>> first = assets.LoadAsync<Sprite>("Icons/Knight");
  Task<std::shared_ptr<Sprite>> second = assets.LoadAsync<Sprite>("Icons/Knight");
  EXPECT_FALSE(first.IsCompleted());
  // Not only the completion waits for the frame: the loader itself hasn't run yet.
  EXPECT_EQ(loads, 0);
  engine.RunFrame();
  ASSERT_TRUE(first.IsCompleted() && second.IsCompleted());
  EXPECT_EQ(loads, 1);
  // The same object, not an equal copy.
  EXPECT_EQ(first.Result(), second.Result());
  EXPECT_EQ(first.Result()->picture, "Icons/Knight");
  EXPECT_TRUE(assets.IsLoaded("Icons/Knight"));

  // Cached: no new load, and still not inside the call.
  Task<std::shared_ptr<Sprite>> cached = assets.LoadAsync<Sprite>("Icons/Knight");
  EXPECT_FALSE(cached.IsCompleted());
  engine.RunFrame();
  EXPECT_EQ(cached.Result(), first.Result());
  EXPECT_EQ(loads, 1);

  // Release drops the cached entry only. `first` still holds the old sprite, so the reloaded one
  // can't get the same memory address and the comparison below is sound.
  assets.Release("Icons/Knight");
  EXPECT_FALSE(assets.IsLoaded("Icons/Knight"));
  Task<std::shared_ptr<Sprite>> reloaded = assets.LoadAsync<Sprite>("Icons/Knight");
  engine.RunFrame();
  EXPECT_EQ(loads, 2);
  EXPECT_NE(reloaded.Result(), first.Result());
}

TEST_F(AssetsFixture, ALoadAwaitedFromUpdateCompletesInTheNextFrame) {
  // Resumes the coroutine that waits in NextFrame.
  engine.AddSystem<Scheduler>();
  RegisterSprite("Icons/Archer");
  // Parameters live in the coroutine's own frame, unlike captures, which stay in the lambda
  // object. `from` and `frame` only refer to outside objects, so both must outlive the task.
  auto loadThenNote = [](Assets& from, std::int64_t* frame) -> Task<void> {
    co_await NextFrame();
    std::shared_ptr<Sprite> sprite = co_await from.LoadAsync<Sprite>("Icons/Archer");
    *frame = Time::Get().frameCount();
  };
  // Stays 0 if the load never completes.
  std::int64_t completedAt = 0;
  Task<void> loading = loadThenNote(assets, &completedAt);
  // One frame more than needed, so a load that comes a frame late shows as 3 instead of 0.
  for (int i = 0; i < 3; ++i)
    engine.RunFrame();
  EXPECT_EQ(completedAt, 2) << "requested in frame 1's FrameUpdate, served in frame 2";
}

// An address or label nobody registered is out_of_range. An address that exists but is asked for
// as another type, or registered twice, is invalid_argument.
TEST_F(AssetsFixture, BadAddressesTypesAndLabelsThrowNamingThem) {
  RegisterSprite("Icons/Knight", {"icons"});
  assets.RegisterTemplate("Units/Knight", [](GameObject&) {});
  // The exception comes out of the call itself, not out of the task, so no frame has to run.
  ExpectNamed<std::out_of_range>([&] { (void)assets.LoadAsync<Sprite>("Icons/Nobody"); },
                                 "Icons/Nobody");
  ExpectNamed<std::out_of_range>([&] { assets.Instantiate("Units/Nobody"); }, "Units/Nobody");
  ExpectNamed<std::out_of_range>([&] { assets.Release("Icons/Gone"); }, "Icons/Gone");
  ExpectNamed<std::invalid_argument>([&] { (void)assets.LoadAsync<int>("Icons/Knight"); },
                                     "Icons/Knight");
  // Sprites and templates share one set of addresses, but a sprite can't be instantiated.
  ExpectNamed<std::invalid_argument>([&] { assets.Instantiate("Icons/Knight"); }, "Icons/Knight");
  ExpectNamed<std::invalid_argument>([&] { RegisterSprite("Icons/Knight"); }, "Icons/Knight");
  ExpectNamed<std::out_of_range>([&] { (void)assets.LoadByLabelAsync<Sprite>("sounds"); },
                                 "sounds");
  // The failed request above left no entry behind.
  EXPECT_FALSE(assets.IsRegistered("Icons/Nobody"));
}

TEST_F(AssetsFixture, AFailingLoaderFailsTheTaskAndIsRetriedLater) {
  bool broken = true;
  // `broken` is held by reference, so the same loader succeeds once the test clears it.
  assets.Register<Sprite>("Icons/Flaky", [&] {
    ++loads;
    if (broken)
      throw std::runtime_error("picture missing");
    return std::make_shared<Sprite>();
  });
  // Both requests share the one run that fails: each task gets the exception, and `loads` stays at
  // 1.
  Task<std::shared_ptr<Sprite>> a = assets.LoadAsync<Sprite>("Icons/Flaky");
  Task<std::shared_ptr<Sprite>> b = assets.LoadAsync<Sprite>("Icons/Flaky");
  engine.RunFrame();
  EXPECT_THROW(a.Result(), std::runtime_error);
  EXPECT_THROW(b.Result(), std::runtime_error);
  EXPECT_EQ(loads, 1);

  broken = false;
  // A failure isn't cached, so the same address can be asked for again without a Release.
  Task<std::shared_ptr<Sprite>> retry = assets.LoadAsync<Sprite>("Icons/Flaky");
  engine.RunFrame();
  EXPECT_NE(retry.Result(), nullptr);
}

TEST_F(AssetsFixture, LabelLoadsGiveEveryAssetOfTheTypeWithTheLabelInAddressOrder) {
  // Registered before Archer, yet expected after it: the result follows the addresses, not the
  // order of registration.
  RegisterSprite("Icons/Wizard", {"icons", "units"});
  RegisterSprite("Icons/Archer", {"icons"});
  // Two near misses: this sprite has no label, and the template below has the label but isn't a
  // Sprite.
  RegisterSprite("Icons/Logo");
  assets.RegisterTemplate("Units/Archer", [](GameObject&) {}, {"icons"});
  auto icons = assets.LoadByLabelAsync<Sprite>("icons");
  engine.RunFrame();
  std::vector<std::string> pictures;
  for (const auto& sprite : icons.Result())
    pictures.push_back(sprite->picture);
  EXPECT_EQ(pictures, (std::vector<std::string>{"Icons/Archer", "Icons/Wizard"}));
}

namespace {
// Looks for its child once, in Awake. If Awake ran before the subtree was complete, `weapon` would
// stay null.
class SeesItsChildren : public Component {
 public:
  void Awake() override { weapon = gameObject().Find("Body/Weapon"); }
  GameObject* weapon = nullptr;
};

// The component is added before the children exist, so it finds them only if Awake waits until the
// whole template is built.
void BuildKnight(GameObject& root) {
  root.AddComponent<SeesItsChildren>();
  GameObject& body = root.scene().CreateObject("Body", &root);
  root.scene().CreateObject("Weapon", &body);
}
}  // namespace

TEST_F(AssetsFixture, TemplatesBuildASubtreeWhoseAwakeSeesItsChildren) {
  assets.RegisterTemplate("Units/Knight", BuildKnight);
  // Instantiating by address gives the object at once, with no frame in between. Its name is the
  // last part of the address.
  GameObject& knight = assets.Instantiate("Units/Knight");
  EXPECT_EQ(knight.name(), "Knight");
  EXPECT_EQ(&knight.scene(), &engine.scenes().activeScene());
  EXPECT_EQ(knight.parent(), nullptr);
  ASSERT_NE(knight.GetComponent<SeesItsChildren>(), nullptr);
  EXPECT_EQ(knight.GetComponent<SeesItsChildren>()->weapon, knight.Find("Body/Weapon"));
  // Needed beside the comparison above, which two null pointers would also pass.
  EXPECT_NE(knight.GetComponent<SeesItsChildren>()->weapon, nullptr);

  // Through a loaded handle, under a parent.
  Task<std::shared_ptr<Template>> handle = assets.LoadTemplateAsync("Units/Knight");
  // Unlike Instantiate by address, the handle is a load and is ready only after a frame.
  engine.RunFrame();
  GameObject& squad = engine.scenes().activeScene().CreateObject("Squad");
  GameObject& second = handle.Result()->Instantiate(&squad);
  EXPECT_EQ(second.parent(), &squad);
  // The lookup from the parent and the child's own lookup must meet in the same object, not in the
  // first knight's weapon.
  EXPECT_EQ(squad.Find("Knight/Body/Weapon"), second.GetComponent<SeesItsChildren>()->weapon);
}
