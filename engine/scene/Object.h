// Base of everything a weak Ref can point at: scene nodes and components.
#pragma once

#include <memory>

namespace engine {

class Object;

/// Shared cell a Ref reads through; cleared when its object is destroyed.
struct ObjectCell {
    Object* object = nullptr;
};

/// An engine object with identity. Copying an Object never copies its identity (the cell).
/// Constructors and destructor are out of line: every component class runs through them, and
/// inline they were compiled again in each file that makes or copies a component.
class Object {
public:
    Object();
    Object(const Object&);
    // Assignment keeps this object's identity and copies nothing, so assigning to itself is harmless.
    Object& operator=(const Object&) { return *this; } // NOLINT(bugprone-unhandled-self-assignment)
    virtual ~Object();

    const std::shared_ptr<ObjectCell>& cell() const { return m_cell; }

    /// True from the moment destroy was asked for (the object still lives until the frame's end).
    bool isDestroyPending() const { return m_destroyPending; }

private:
    friend class World;
    friend class Cloner;
    std::shared_ptr<ObjectCell> m_cell;
    bool m_destroyPending = false;
};

} // namespace engine
