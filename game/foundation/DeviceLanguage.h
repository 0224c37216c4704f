// The device's preferred language as the application object reports it (0 English, 1 Chinese, 4 German,
// 12 Polish ...); English without an application object. Tests can replace the source.
#pragma once
#include <functional>

enum DeviceLanguageCode {
    kDeviceLanguageEnglish = 0,
    kDeviceLanguageChinese = 1,
    kDeviceLanguageGerman = 4,
    kDeviceLanguagePolish = 12,
};

int currentDeviceLanguage();
// An empty function restores the default source.
void setDeviceLanguageSource(std::function<int()> source);
