// The cross-promotion state carried by "Promo enum" events.
#pragma once

enum PromoEnum {
    kPromoNone = 0,
    kPromoFirst = 1,
    kPromoSecond = 2,
};
