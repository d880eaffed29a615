// Reactive values: disposables, streams, subjects and properties.
// The frame-driven streams (EveryUpdate, Timer, Interval) live in FrameEvents.h.
#pragma once

#include "platform/core/Disposable.h"
#include "platform/core/Observable.h"
#include "platform/core/ReactiveProperty.h"
#include "platform/core/Subject.h"
