// The detective's figure built from the worn body parts. Least form: the layout choice a loaded profile makes.
#pragma once

class DetectiveBody {
public:
    // Reads the detective layout of the gender (1 man, otherwise woman) into the body-part slots;
    // isDefault marks a detective whose gender was not chosen yet.
    static void loadPartLayout(int gender, bool isDefault);
    static int lastLayoutGender();
    static bool lastLayoutWasDefault();
};
