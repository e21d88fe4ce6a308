#pragma once

// A plain-object singleton: Instance() is created on first use and lives until the process ends; it is
// never replaced. T needs a constructor without arguments.
template <typename T>
class Singleton {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }

protected:
    Singleton() = default;
};
