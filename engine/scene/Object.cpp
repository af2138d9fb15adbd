// Object: the identity cell every Ref reads through.
#include "engine/scene/Object.h"

namespace engine {

Object::Object() : m_cell(std::make_shared<ObjectCell>(ObjectCell{this})) {}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    m_cell->object = nullptr;
}

} // namespace engine
