#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace engine;

namespace {

struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& who, const std::string& what) { lines.push_back(who + ":" + what); }
};

class Recorder : public Component {
 public:
  Recorder(Journal& journal, std::string who) : journal_(journal), who_(std::move(who)) {}
  void Awake() override { journal_.Add(who_, "Awake"); }
  void OnEnable() override { journal_.Add(who_, "OnEnable"); }
  void Start() override { journal_.Add(who_, "Start"); }
  void FixedUpdate() override { ++fixedUpdates; }
  void Update() override { ++updates; }
  void OnDisable() override { journal_.Add(who_, "OnDisable"); }
  void OnDestroy() override { journal_.Add(who_, "OnDestroy"); }
  int updates = 0;
  int fixedUpdates = 0;

 private:
  Journal& journal_;
  std::string who_;
};

struct EngineFixture : ::testing::Test {
  Journal journal;
  HeadlessPlatform platform;
  Engine engine{platform};
  Scene& scene() { return engine.scenes().activeScene(); }
};

}  // namespace

TEST_F(EngineFixture, LifecycleRunsInOrderAndDestroyIsDeferredToFrameEnd) {
  GameObject& go = scene().CreateObject("Unit");
  auto& rec = go.AddComponent<Recorder>(journal, "u");
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"u:Awake", "u:OnEnable"}));

  engine.RunFrame();
  EXPECT_EQ(journal.lines.back(), "u:Start");
  EXPECT_EQ(rec.updates, 1);

  go.SetActive(false);
  engine.RunFrame();
  EXPECT_EQ(rec.updates, 1) << "an inactive object is not updated";
  go.SetActive(true);

  auto alive = go.lifetime();
  scene().Destroy(go);
  EXPECT_TRUE(go.isDestroyed());
  EXPECT_FALSE(alive.expired()) << "destruction waits for the end of the frame";
  engine.RunFrame();
  EXPECT_TRUE(alive.expired());
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"u:Awake", "u:OnEnable", "u:Start",
                                                     "u:OnDisable", "u:OnEnable", "u:OnDisable",
                                                     "u:OnDestroy"}));
}

TEST_F(EngineFixture, TemplateWakesOnlyWhenWholeSubtreeExists) {
  struct FindsChild : Component {
    GameObject* found = nullptr;
    void Awake() override { found = gameObject().Find("Body/Head"); }
  };
  GameObject& root = scene().Instantiate(
      [](GameObject& r) {
        r.AddComponent<FindsChild>();
        GameObject& body = r.scene().CreateObject("Body", &r);
        r.scene().CreateObject("Head", &body);
      },
      "Giant");
  EXPECT_NE(root.GetComponent<FindsChild>()->found, nullptr);
  EXPECT_THROW(root.Child("Body/Tail"), std::out_of_range);
  try {
    root.Child("Body/Tail");
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("Body/Tail"), std::string::npos);
  }
}

TEST_F(EngineFixture, OneSecondOfGameTimeIsFiftyTicksAtAnyFrameRate) {
  for (double fps : {30.0, 60.0, 144.0, 7.0, 50.0, 240.0}) {
    Journal journal;
    HeadlessPlatform p(1.0 / fps);
    Engine e(p);
    auto& rec = e.scenes().activeScene().CreateObject("Ticker").AddComponent<Recorder>(journal, "t");
    int frames = static_cast<int>(std::lround(fps));
    for (int i = 0; i < frames; ++i) e.RunFrame();
    EXPECT_EQ(e.time().fixedStepCount(), 50) << "at " << fps << " fps";
    EXPECT_EQ(rec.fixedUpdates, 50) << "at " << fps << " fps";
  }
}
