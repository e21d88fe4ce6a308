#include "progression/DeliveryBucket.h"

#include <algorithm>

int DeliveryBucket::NumItemsAvailable(int gameLevel) const {
    return static_cast<int>(std::count_if(Items.begin(), Items.end(), [gameLevel](const DeliveryItem& item) {
        return item.IsAvailable(gameLevel);
    }));
}
