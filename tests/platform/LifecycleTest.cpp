/*
 * Checks the engine's promises about time and order: when a component's hooks run, how many fixed
 * ticks a second of game time holds, what tag lookups return, and in which order the update walks
 * call components. Components write their hooks into a journal, the test advances the engine frame
 * by frame, and the journal is compared with the expected lines. Several cases depend on what
 * changes at once and what waits for the next frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/physics/PhysicsWorld.h"

using namespace engine;

namespace {

struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& who, const std::string& what) { lines.push_back(who + ":" + what); }
};

// Journals the hooks that mark a change of state but merely counts the repeating ones, so the
// whole journal can be compared however many frames ran. It holds a reference, so the journal must
// outlive the component.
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
  // Declared before the engine and so destroyed after it: a hook that runs while the engine is
  // torn down still has a journal to write to.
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

  // A handle that tells whether the object still exists without keeping it alive. After the next
  // frame `go` and `rec` dangle, so the test asks this handle instead.
  auto alive = go.lifetime();
  scene().Destroy(go);
  EXPECT_TRUE(go.isDestroyed());
  EXPECT_FALSE(alive.expired()) << "destruction waits for the end of the frame";
  engine.RunFrame();
  EXPECT_TRUE(alive.expired());
  // The first OnDisable and OnEnable come from switching the object off and on, which repeats
  // neither Awake nor Start. The last two lines come from its destruction.
  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"u:Awake", "u:OnEnable", "u:Start", "u:OnDisable",
                                      "u:OnEnable", "u:OnDisable", "u:OnDestroy"}));
}

TEST_F(EngineFixture, TemplateWakesOnlyWhenWholeSubtreeExists) {
  struct FindsChild : Component {
    GameObject* found = nullptr;
    void Awake() override { found = gameObject().Find("Body/Head"); }
  };
  GameObject& root = scene().Instantiate(
      [](GameObject& r) {
        // Added before the children on purpose: on a plain object Awake runs as soon as the
        // component is added, and the lookup would find nothing. Instantiate has to hold Awake
        // back until this function has built the whole tree.
        r.AddComponent<FindsChild>();
        GameObject& body = r.scene().CreateObject("Body", &r);
        r.scene().CreateObject("Head", &body);
      },
      "Giant");
  EXPECT_NE(root.GetComponent<FindsChild>()->found, nullptr);
  EXPECT_THROW(root.Child("Body/Tail"), std::out_of_range);
  // The check above already fails when nothing is thrown; this one reads the message, which must
  // name the missing path.
  try {
    root.Child("Body/Tail");
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("Body/Tail"), std::string::npos);
  }
}

TEST_F(EngineFixture, OneSecondOfGameTimeIsFiftyTicksAtAnyFrameRate) {
  // At 7 fps a frame holds about seven ticks, at 240 fps many frames hold none. Adding up 1 / fps
  // can also end a hair off one second, and the count must still be exactly 50.
  for (double fps : {30.0, 60.0, 144.0, 7.0, 50.0, 240.0}) {
    Journal journal;
    HeadlessPlatform p(1.0 / fps);
    Engine e(p);
    auto& rec =
        e.scenes().activeScene().CreateObject("Ticker").AddComponent<Recorder>(journal, "t");
    int frames = static_cast<int>(std::lround(fps));
    for (int i = 0; i < frames; ++i)
      e.RunFrame();
    EXPECT_EQ(e.time().fixedStepCount(), 50) << "at " << fps << " fps";
    EXPECT_EQ(rec.fixedUpdates, 50) << "at " << fps << " fps";
  }
}

// Tag lookups answer in creation order, as a walk over every object would, through retagging,
// deactivation and destruction (a destroyed object's slot is refilled by the last one).
TEST_F(EngineFixture, TagLookupsFollowCreationOrderThroughRetagsAndDestruction) {
  auto names = [](const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    for (const GameObject* o : objects)
      out.push_back(o->name());
    return out;
  };
  std::vector<GameObject*> made;
  for (const char* name : {"a", "b", "c", "d", "e"})
    made.push_back(&scene().CreateObject(name));
  made[4]->SetTag("Enemy");
  made[1]->SetTag("Enemy");
  made[3]->SetTag("Enemy");
  made[2]->SetTag("Other");
  // Tagged in the order e, b, d but returned as b, d, e: the order of tagging plays no part.
  EXPECT_EQ(names(scene().FindAllWithTag("Enemy")), (std::vector<std::string>{"b", "d", "e"}));
  EXPECT_EQ(scene().FindWithTag("Enemy"), made[1]);

  // "d" keeps its tag while inactive and is merely passed over; reactivating it below brings it
  // back without tagging it again.
  made[3]->SetActive(false);
  made[1]->SetTag("Untagged");
  EXPECT_EQ(names(scene().FindAllWithTag("Enemy")), (std::vector<std::string>{"e"}));
  EXPECT_EQ(names(scene().FindAllWithTag("Untagged")), (std::vector<std::string>{"a", "b"}));

  made[3]->SetActive(true);
  scene().Destroy(*made[0]);
  EXPECT_EQ(names(scene().FindAllWithTag("Enemy")), (std::vector<std::string>{"d", "e"}))
      << "queued for destruction";
  engine.RunFrame();
  GameObject& late = scene().CreateObject("f");
  late.SetTag("Enemy");
  // "c" gets the tag after "f" yet is listed before it, because its place in the scene counts.
  made[2]->SetTag("Enemy");
  // The destroyed first object's slot now holds "e", so the scene's order is e, b, c, d, f.
  EXPECT_EQ(names(scene().FindAllWithTag("Enemy")), (std::vector<std::string>{"e", "c", "d", "f"}));
  EXPECT_EQ(scene().FindWithTag("Enemy"), made[4]);
  EXPECT_EQ(scene().FindWithTag("Nobody"), nullptr);
}

namespace {

// Writes each hook it overrides; the flags choose which it overrides through a kind per mix.
template <bool Fixed, bool Frame, bool Late>
class HookLogger : public Component {
 public:
  HookLogger(Journal& journal, std::string who) : journal_(journal), who_(std::move(who)) {}
  void FixedUpdate() override {
    // The class overrides all three hooks, so a false flag hands the call to Component's own
    // version, making the object behave like one that never overrode the hook.
    if constexpr (Fixed)
      journal_.Add(who_, "Fixed");
    else
      Component::FixedUpdate();
  }
  void Update() override {
    if constexpr (Frame)
      journal_.Add(who_, "Update");
    else
      Component::Update();
  }
  void LateUpdate() override {
    if constexpr (Late)
      journal_.Add(who_, "Late");
    else
      Component::LateUpdate();
  }

 private:
  Journal& journal_;
  std::string who_;
};

}  // namespace

// Components that keep a hook's empty default leave that walk; the others are called in the
// order they went live, through disabling, re-enabling and changes made during a walk.
TEST_F(EngineFixture, UpdateWalksCallTheOverridersInTheOrderTheyWentLive) {
  HeadlessPlatform ticking(1.5 * PhysicsWorld::kStepSeconds);  // one or two ticks a frame
  Engine e(ticking);
  Scene& s = e.scenes().activeScene();
  GameObject& go = s.CreateObject("Mixed");
  auto& a = go.AddComponent<HookLogger<true, true, true>>(journal, "a");
  go.AddComponent<Component>();
  go.AddComponent<HookLogger<false, true, false>>(journal, "b");
  go.AddComponent<HookLogger<true, false, true>>(journal, "c");
  // One frame's calls, a second tick's left out.
  auto frame = [&] {
    journal.lines.clear();
    e.RunFrame();
    std::vector<std::string> once;
    // Keeps the first occurrence of each line, so a frame of two ticks, a, c, a, c, reads the same
    // as a frame of one, a, c.
    for (const std::string& line : journal.lines)
      if (std::find(once.begin(), once.end(), line) == once.end())
        once.push_back(line);
    return once;
  };
  const std::vector<std::string> everyHook{"a:Fixed",  "c:Fixed", "a:Update",
                                           "b:Update", "a:Late",  "c:Late"};
  EXPECT_EQ(frame(), everyHook);
  EXPECT_EQ(frame(), everyHook) << "the walks stay the same once the defaults have left them";
  EXPECT_EQ(s.liveComponentCount(), 4u) << "a component without hooks is still live";

  // No frame runs in between, yet the pair still costs "a" its place: it now follows "c" in the
  // fixed and late walks and "b" in the update walk.
  a.SetEnabled(false);
  a.SetEnabled(true);
  EXPECT_EQ(frame(), (std::vector<std::string>{"c:Fixed", "a:Fixed", "b:Update", "a:Update",
                                               "c:Late", "a:Late"}))
      << "re-enabled, it goes to the end of every walk it overrides";

  struct Disabler : Component {
    Component* victim = nullptr;
    void Update() override { victim->SetEnabled(false); }
  };
  go.AddComponent<Disabler>().victim = &a;
  // Toggled once more so that "a" goes live after the Disabler. In its former place it would have
  // had its Update before being disabled. Its fixed tick still appears, because that walk comes
  // before the updates.
  a.SetEnabled(false);
  a.SetEnabled(true);
  EXPECT_EQ(frame(), (std::vector<std::string>{"c:Fixed", "a:Fixed", "b:Update", "c:Late"}))
      << "disabled by an earlier component, it misses the rest of the frame";
}
