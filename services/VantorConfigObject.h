#pragma once

#include <map>
#include <string>
#include <utility>

// A remote configuration document: four dictionaries of tuning values keyed by name.
struct VantorConfigObject {
    std::map<std::string, std::string> sd;
    std::map<std::string, int> id;
    std::map<std::string, float> fd;
    // Feature switches.
    std::map<std::string, bool> ksd;
};

// Key/value records of the same four kinds, for tools that list a configuration as pairs.
struct VantorConfigStringString {
    VantorConfigStringString() = default;
    VantorConfigStringString(std::string key, std::string value)
        : key(std::move(key)), m_value(std::move(value)) {}
    const std::string& Value() const { return m_value; }
    void SetValue(std::string value) { m_value = std::move(value); }

    std::string key;

private:
    std::string m_value;
};

struct VantorConfigStringInt {
    VantorConfigStringInt() = default;
    VantorConfigStringInt(std::string key, int value) : key(std::move(key)), value(value) {}
    std::string key;
    int value = 0;
};

struct VantorConfigStringFloat {
    VantorConfigStringFloat() = default;
    VantorConfigStringFloat(std::string key, float value) : key(std::move(key)), value(value) {}
    std::string key;
    float value = 0.0f;
};

struct VantorConfigStringKillSwitch {
    VantorConfigStringKillSwitch() = default;
    VantorConfigStringKillSwitch(std::string key, bool value) : key(std::move(key)), value(value) {}
    std::string key;
    bool value = false;
};
