#pragma once

// Every action kind, for code that builds animations.
#include "engine/time/Action.h"
#include "engine/time/ActionColor.h"
#include "engine/time/ActionEase.h"
#include "engine/time/ActionInstant.h"
#include "engine/time/ActionInterval.h"
#include "engine/time/ActionProgress.h"
#include "engine/time/ActionTransform.h"
#include "engine/time/Animate.h"
