#include "game/office/CandiesInOfficeManager.h"

CandiesInOfficeManager* CandiesInOfficeManager::sharedManager()
{
    static CandiesInOfficeManager* manager = new CandiesInOfficeManager();
    return manager;
}
