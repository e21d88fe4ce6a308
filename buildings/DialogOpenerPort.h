#pragma once

#include <string_view>

// Opens and closes dialogs by their menu names.
class DialogOpenerPort {
public:
    // Set while the implementing scene singleton lives; null means nobody listens.
    static inline DialogOpenerPort* Instance = nullptr;

    virtual void OpenDialog(std::string_view menuName, bool instant) = 0;
    virtual void CloseDialog(std::string_view menuName, bool instant) = 0;

protected:
    ~DialogOpenerPort() = default;
};
