#include "game/foundation/DetLocalizedObject.h"

void relocalizeRunningScene()
{
    // The walk over the running scene is added with the engine's director.
}
