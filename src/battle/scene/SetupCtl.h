// The battle data of a new run, prepared once when the application starts, before the first
// scene loads: fresh process-wide singletons and the player's own levels on the ally metas.
#pragma once

class SetupCtl {
 public:
  SetupCtl() = delete;

  // Throws when the packaged level sheet cannot be read.
  static void Init();
};
