/*
 * Passes the corner count on to the platform's UI conversions; the header's visibility tests build
 * on it.
 */
#include "dialogs/RendererExtensions.h"

#include "platform/ui/UiConversions.h"

int RendererExtensions::CountCornersVisibleFrom(const platform::RectTransform& rectTransform,
                                                const platform::Camera* camera) {
    return platform::UiConversions::CountCornersVisible(rectTransform, camera);
}
