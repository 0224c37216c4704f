// Convenience include of the engine's plain value types.
#pragma once
#include "engine/core/CCAffineTransform.h"
#include "engine/core/CCBlendPair.h"
#include "engine/core/CCColor.h"
#include "engine/core/CCGeometry.h"
