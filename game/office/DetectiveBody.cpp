#include "game/office/DetectiveBody.h"

namespace {
int layoutGender = 0;
bool layoutDefault = true;
} // namespace

void DetectiveBody::loadPartLayout(int gender, bool isDefault)
{
    layoutGender = gender == 1 ? 1 : 2;
    layoutDefault = isDefault;
}

int DetectiveBody::lastLayoutGender()
{
    return layoutGender;
}

bool DetectiveBody::lastLayoutWasDefault()
{
    return layoutDefault;
}
