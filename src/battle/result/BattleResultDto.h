// What a won battle brought: the stars, whether they beat the stage's record, and the rank
// points and gold earned.
#pragma once

struct BattleResultDto {
  bool IsNewStar = false;
  int Star = 0;
  int Rank = 0;
  int Gold = 0;

  void SetAllNewRecord() { IsNewStar = true; }
  bool HasNewRecord() const { return IsNewStar; }
};
