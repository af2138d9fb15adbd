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
class Object {
public:
    Object() : m_cell(std::make_shared<ObjectCell>(ObjectCell{this})) {}
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { m_cell->object = nullptr; }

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
