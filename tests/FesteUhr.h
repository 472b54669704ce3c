#pragma once

#include "editor/Uhr.h"

// The program's clock stands still at one moment while this lives.
class FesteUhr {
public:
    explicit FesteUhr(const QDateTime &moment)
    {
        Uhr::setzen([moment] { return moment; });
    }
    ~FesteUhr() { Uhr::setzen(nullptr); }
    FesteUhr(const FesteUhr &) = delete;
    FesteUhr &operator=(const FesteUhr &) = delete;
};
