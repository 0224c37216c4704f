// Furniture of the room search. The definitions ("furniture_def") are registered once at start-up and kept
// for the whole run; each search makes fresh pieces from them, so searched flags never leak between plays.
#pragma once
#include <string>
#include <vector>

class CostPopup;
class RoomItem;

struct FurnitureDefinition {
    int id = 0;
    std::string picture;   // sprite frame of the furniture
    int lockValue = 0;     // above 0: locked, opening costs this much time
};

class RoomFurniture {
public:
    // Takes the definition; the first definition of an id wins (a later one is deleted).
    static void registerDefinition(FurnitureDefinition* definition);
    // The registered definition of an id, or null.
    static const FurnitureDefinition* findDefinition(int id);
    static int definitionCount();
    // Tests only: forgets every definition.
    static void clearDefinitions();

    // A new piece of the definition; null for no definition.
    static RoomFurniture* create(const FurnitureDefinition* definition);
    // A new piece of the registered definition of the id; null for an id without definition.
    static RoomFurniture* createById(int id);

    ~RoomFurniture();
    RoomFurniture(const RoomFurniture&) = delete;
    RoomFurniture& operator=(const RoomFurniture&) = delete;

    // The piece owns its items.
    const std::vector<RoomItem*>& getItems() const { return items_; }
    void addItem(RoomItem* item);
    // Replaces the item at a slot (the old one is deleted).
    void replaceItem(size_t slot, RoomItem* item);

    bool isSearched() const { return searched_; }
    // True also tells the running room search.
    void setSearched(bool searched);
    // A wall safe's lock counts only once it is searched (the safe is behind the picture until then).
    bool isLocked() const { return wallSafe_ ? locked_ && searched_ : locked_; }
    void setLocked(bool locked) { locked_ = locked; }
    int getLockValue() const { return lockValue_; }
    bool isWallSafe() const { return wallSafe_; }
    std::string getImageName() const;
    int getIntuition() const { return intuition_; }
    void setIntuition(int intuition) { intuition_ = intuition; }
    int getId() const { return id_; }
    // The price tag its view shows on the board (not owned).
    CostPopup* getCostLabel() const { return costLabel_; }
    void setCostLabel(CostPopup* label) { costLabel_ = label; }

private:
    explicit RoomFurniture(const FurnitureDefinition& definition);

    std::string picture_;
    std::vector<RoomItem*> items_;
    int intuition_ = -1;
    int id_ = 0;
    bool searched_ = false;
    bool locked_ = false;
    int lockValue_ = 0;
    bool wallSafe_ = false;
    CostPopup* costLabel_ = nullptr;
};
