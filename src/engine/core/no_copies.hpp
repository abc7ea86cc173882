#pragma once

namespace Engine {

/// A private base for what owns a resource or has an identity of its own: it can be neither copied nor moved.
class NoCopies {
public:
    NoCopies(const NoCopies&) = delete;
    NoCopies& operator=(const NoCopies&) = delete;

protected:
    NoCopies() = default;
    ~NoCopies() = default;
};

}  // namespace Engine
