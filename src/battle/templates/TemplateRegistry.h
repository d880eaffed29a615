// Adding templates and pictures by address. An address already taken is left as it is, so
// registering a family twice adds nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Sprite.h"

void AddTemplateOnce(engine::Assets& assets, const std::string& address,
                     engine::TemplateBuilder build, std::vector<std::string> labels = {});
// The picture is drawn on its first load and cached by the assets from then on.
void AddPictureOnce(engine::Assets& assets, const std::string& address,
                    std::function<engine::Sprite()> draw);
