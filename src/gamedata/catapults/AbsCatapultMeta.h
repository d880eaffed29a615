// The launcher that throws a unit kind's carriers.
#pragma once

#include <cstdint>
#include <string>

class AbsCatapultMeta {
 public:
  // Goblin throws three carriers at once.
  enum class Type : std::int32_t { Default = 0, Goblin = 1 };

  // Construction values of a catapult kind.
  struct Values {
    int hp = 0;
    int power = 0;
    float interval = 0.0f;
    Type type = Type::Default;
  };

  virtual ~AbsCatapultMeta();

  int HP() const { return v_.hp; }
  // Force of the throw along the aimed direction.
  int Power() const { return v_.power; }
  // Seconds between two launches of a self-firing catapult.
  float Interval() const { return v_.interval; }
  Type type() const { return v_.type; }
  // The one catapult template all kinds share.
  std::string PrefabPath() const;

 protected:
  explicit AbsCatapultMeta(Values values) : v_(values) {}

 private:
  Values v_;
};
