// The promotion configuration, made once the player accepted the terms. Least form: whether it exists.
#pragma once

class PromoConfig {
public:
    // Null until create().
    static PromoConfig* instance();
    static PromoConfig* create();
    // Tests: forget the instance.
    static void destroyForTests();

private:
    PromoConfig() = default;
};
