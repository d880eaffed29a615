// Test helper: counts the coroutine frames that hold a probe, to see frames freed.
#pragma once

struct TaskProbe {
  int* alive;
  explicit TaskProbe(int* counter) : alive(counter) { ++*alive; }
  TaskProbe(const TaskProbe&) = delete;
  TaskProbe& operator=(const TaskProbe&) = delete;
  ~TaskProbe() { --*alive; }
};
