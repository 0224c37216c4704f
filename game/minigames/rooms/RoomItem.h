// Items hidden in the furniture of the room search. The definitions ("items_def", plus the empty item -1)
// are registered once at start-up and kept for the whole run; each search makes fresh items from them.
#pragma once
#include <string>

struct ItemDefinition {
    int id = -1;
    std::string name;
    std::string picture;   // sprite frame of the item
    int actionType = -1;   // ActionTypeId run when the item is found, -1 none
    int parameter1 = -1;   // the action's parameters, -1 none
    int parameter2 = -1;
};

class RoomItem {
public:
    // The intuition that marks an item found from the start.
    static constexpr int kFoundAtOnce = -1000;

    // Takes the definition; the first definition of an id wins (a later one is deleted).
    static void registerDefinition(ItemDefinition* definition);
    static const ItemDefinition* findDefinition(int id);
    static int definitionCount();
    // Tests only: forgets every definition.
    static void clearDefinitions();

    // A new item of the definition; null for no definition.
    static RoomItem* create(const ItemDefinition* definition);
    // A new item of the registered definition of the id, null for an id without one; item -1 is empty.
    static RoomItem* createById(int id);

    void setIntuition(int intuition);
    int getIntuition() const { return intuition_; }
    bool isFound() const { return found_; }
    // True also tells the running room search.
    void setFound(bool found);
    bool isEmpty() const { return empty_; }
    void setEmpty(bool empty) { empty_ = empty; }
    bool isMarked() const { return marked_; }
    void setMarked(bool marked) { marked_ = marked; }
    // Its action is queued once for the item.
    bool isActionQueued() const { return actionQueued_; }
    void setActionQueued(bool queued) { actionQueued_ = queued; }
    std::string getImageName() const { return picture_; }
    const std::string& getName() const { return name_; }
    int getId() const { return id_; }
    int getActionType() const { return actionType_; }
    int getParameter1() const { return parameter1_; }
    int getParameter2() const { return parameter2_; }

private:
    explicit RoomItem(const ItemDefinition& definition);

    std::string name_;
    std::string picture_;
    int intuition_ = -1;
    int id_ = -1;
    bool found_ = false;
    bool empty_ = false;
    int actionType_ = -1;
    int parameter1_ = -1;
    int parameter2_ = -1;
    bool marked_ = false;
    bool actionQueued_ = false;
};
