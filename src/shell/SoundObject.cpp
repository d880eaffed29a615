/*
 * Assembles a root object with one child player each for music, UI and action sounds, then puts
 * the components that drive those players on the root. Build hands BuildInto to the scene's
 * Instantiate, so the whole tree is put together in that one callback. The players come first
 * because the sound components take references to them.
 */
#include "shell/SoundObject.h"

#include <string>

#include "assets/sound/Clips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "shell/SoundAction.h"
#include "shell/SoundBGM.h"
#include "shell/SoundSingleton.h"
#include "shell/SoundUI.h"

namespace {

engine::AudioSource& AddPlayer(engine::GameObject& root, const char* name,
                               std::string_view groupName, bool loop) {
  engine::GameObject& holder = root.scene().CreateObject(name, &root);
  auto& source = holder.AddComponent<engine::AudioSource>();
  source.SetOutputGroup(&engine::AudioSystem::Get().mixer().Group(groupName));
  source.SetLoop(loop);
  return source;
}

void BuildInto(engine::GameObject& root) {
  using engine::AudioMixer;
  const ClipLibrary& clips = ClipLibrary::Shared();
  // Where the sound reaches a device, every clip is made now rather than at its first play.
  if (engine::AudioSystem::Get().backend().audible())
    clips.Synthesise();
  root.AddComponent<SoundSingleton>();
  engine::AudioSource& music = AddPlayer(root, "BGM", AudioMixer::kMusicGroup, true);
  engine::AudioSource& ui = AddPlayer(root, "UI", AudioMixer::kEffectsGroup, false);
  engine::AudioSource& action = AddPlayer(root, "Action", AudioMixer::kEffectsGroup, false);
  root.AddComponent<SoundBGM>(music, clips.Get("home"), clips.Get("battle"));
  // SoundUI takes the music player besides its own, because a fanfare mutes the music and later
  // brings its volume back.
  root.AddComponent<SoundUI>(ui, music, clips);
  root.AddComponent<SoundAction>(action, clips);
}

}  // namespace

engine::GameObject& SoundObject::Build(engine::Scene& scene) {
  return scene.Instantiate(BuildInto, std::string(NAME));
}
