// Room layout reader: any TMX document goes through the tile-map loader, and every object of its
// "LogicalRooms" group becomes a room or is skipped, never a crash; the rooms answer their link, entry and
// loot queries. No map node is built, so no GL context is needed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/CCArray.h"
#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/core/CCDictionary.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCTMXMapInfo.h"
#include "engine/render/CCTMXObjectGroup.h"
#include "game/minigames/rooms/LogicalRoom.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    const std::string xml(reinterpret_cast<const char*>(data), size);
    engine::CCTMXMapInfo* info = engine::CCTMXMapInfo::createWithXml(xml, "/nonexistent-fuzz-resources");
    if (info && info->objectGroups()) {
        for (engine::CCObject* o : *info->objectGroups()) {
            auto* group = static_cast<engine::CCTMXObjectGroup*>(o);
            if (group->groupName() != "LogicalRooms" || !group->objects())
                continue;
            for (engine::CCObject* object : *group->objects()) {
                LogicalRoomObject read = readLogicalRoom(dynamic_cast<engine::CCDictionary*>(object), -1);
                if (!read.room)
                    continue;
                LogicalRoom* room = read.room;
                // Unsigned, so that the file's extreme values wrap instead of overflowing here.
                volatile unsigned sum = static_cast<unsigned>(room->countPassages(-1)) +
                                        static_cast<unsigned>(room->getAlarmPenalty()) +
                                        static_cast<unsigned>(room->getType());
                for (int id : room->getNeighbourIds())
                    sum = sum + static_cast<unsigned>(room->getPassageKind(id)) + room->isNeighbour(id);
                sum = sum + static_cast<unsigned>(room->enter()) + static_cast<unsigned>(room->enter()) + room->hasLoot() +
                      static_cast<unsigned>(room->getWires().size());
                room->exit();
                delete room;
            }
        }
    }
    engine::CCAutoreleasePoolStack::instance()->pop();
    return 0;
}
