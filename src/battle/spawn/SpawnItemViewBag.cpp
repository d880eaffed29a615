/*
 * Looks up the button's widgets once, at construction, and throws instead of leaving a null, so
 * SpawnItemView can use them unchecked. The widget pointers are not owned and are valid only while
 * the instance lives; the two sprites are shared.
 */
#include "battle/spawn/SpawnItemViewBag.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

template <class T>
T& Part(engine::GameObject& instance, std::string_view path) {
  T* part = instance.Child(path).GetComponent<T>();
  if (!part)
    throw std::out_of_range("no such part: " + std::string(path));
  return *part;
}

}  // namespace

// Members are initialised in the order the struct declares them, so ImgBG must stay declared
// before BGTfm and NormalBGSprite, which read it. The normal sprite is whatever the card shows at
// this moment, so the bag has to be built before a selected sprite is put on it.
SpawnItemViewBag::SpawnItemViewBag(engine::GameObject& instance,
                                   std::shared_ptr<engine::Sprite> selectedBGSprite)
    : Instance(&instance),
      ImgBG(&Part<engine::Image>(instance, "ImgBG")),
      BGTfm(&ImgBG->gameObject().transform()),
      ImgDisabledMask(&instance.Child("ImgBG/ImgDisabledMask")),
      TxtQuantity(&Part<engine::Text>(instance, "ImgBG/TxtQuantity")),
      UnitIcon(&Part<engine::Image>(instance, "ImgBG/unitIcon")),
      TxtLevel(&Part<engine::Text>(instance, "ImgBG/ImgLevel/TxtLevel")),
      Button(instance.GetComponentInChildren<engine::Button>(true)),
      SelectedBGSprite(std::move(selectedBGSprite)),
      NormalBGSprite(ImgBG->sprite()) {
  if (!Button)
    throw std::out_of_range("no such part: Button");
}
