// The advert card's default layout, on its own canvas above every dialog:
//
//   <name>                  canvas holding the AdvertisementCtl
//     Interstitial          full-screen backdrop (swallows clicks); hidden until shown
//       Panel/Title         "Crystal Siege"
//       Panel/Message       a short promo line
//       Panel/btnClose/closeTxt
#pragma once

#include <string>

class AdvertisementCtl;

namespace engine {
class Scene;
}

AdvertisementCtl& BuildAdvertisement(engine::Scene& scene, std::string name = "Advertisement");
