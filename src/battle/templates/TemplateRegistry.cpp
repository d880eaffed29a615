/*
 * Registers builders and pictures only at free addresses; the first registration wins.
 */
#include "battle/templates/TemplateRegistry.h"

#include <memory>
#include <utility>

void AddTemplateOnce(engine::Assets& assets, const std::string& address,
                     engine::TemplateBuilder build, std::vector<std::string> labels) {
  if (!assets.IsRegistered(address))
    assets.RegisterTemplate(address, std::move(build), std::move(labels));
}

void AddPictureOnce(engine::Assets& assets, const std::string& address,
                    std::function<engine::Sprite()> draw) {
  if (assets.IsRegistered(address))
    return;
  // The loader owns the draw function and runs it later, so its captures must outlive the caller's
  // scope.
  assets.Register<engine::Sprite>(
      address, [draw = std::move(draw)] { return std::make_shared<engine::Sprite>(draw()); });
}
