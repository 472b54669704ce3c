#pragma once

// Whether a new thread may start. The classes that start threads ask here first and take a
// refusal as they take the system's own (std::system_error, no thread): tests refuse to see the
// work done without threads, as on a system that has none left to give.
class Fadenstart {
public:
    // Throws std::system_error (resource_unavailable_try_again) while starting is refused.
    static void pruefen();
    static void verweigern(bool verweigert);
};
