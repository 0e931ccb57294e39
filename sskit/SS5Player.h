#pragma once

// The whole kit in one include, as the game uses it.
#include "sskit/Player.h"
#include "sskit/ResourceManager.h"
#include "sskit/SS5Manager.h"
