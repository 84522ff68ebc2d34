#pragma once

namespace vern::host {

// Keeps the library running. What a start-up raises passes, after the parts already started were stopped.
class Library {
public:
    Library();
    ~Library() { stop(); }
    Library(const Library&) = delete;

private:
    static void start();
    static void stop();
};

}  // namespace vern::host
