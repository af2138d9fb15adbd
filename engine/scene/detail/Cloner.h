// Deep copy of a node subtree with references inside it redirected to the copy.
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/scene/Ref.h"

namespace engine {

class SceneNode;

class Cloner : public detail::CloneRemap {
public:
    /// The copy, detached (no scene, no parent, no hooks run yet).
    std::unique_ptr<SceneNode> clone(const SceneNode& original);

    std::shared_ptr<ObjectCell> remap(const std::shared_ptr<ObjectCell>& cell) const override;

private:
    void reserveCells(const SceneNode& original);
    std::unique_ptr<SceneNode> copyNode(const SceneNode& original, SceneNode* parent);
    std::unordered_map<const ObjectCell*, std::shared_ptr<ObjectCell>> m_cells;
};

} // namespace engine
