// Cloning: cells for every copied object are made first, so any Ref copied into the clone can be
// pointed at its counterpart even when that counterpart is copied later.
#include "engine/scene/detail/Cloner.h"

#include "engine/scene/Component.h"
#include "engine/scene/SceneNode.h"

namespace engine {

// Copies a node subtree in two passes that share m_cells, a map from each original cell to its new
// one. reserveCells fills the map for the whole subtree, then copyNode builds nodes and components
// parent first and ties each to its reserved cell. This object is the active clone remap only
// while copyNode runs, so the map has to be complete before that.
std::unique_ptr<SceneNode> Cloner::clone(const SceneNode& original) {
    m_cells.clear();
    reserveCells(original);
    detail::setActiveCloneRemap(this);
    std::unique_ptr<SceneNode> copy = copyNode(original, nullptr);
    detail::setActiveCloneRemap(nullptr);
    return copy;
}

std::shared_ptr<ObjectCell> Cloner::remap(const std::shared_ptr<ObjectCell>& cell) const {
    const auto it = m_cells.find(cell.get());
    // A cell from outside the subtree, or a null one, is not in the map and comes back unchanged.
    return it == m_cells.end() ? cell : it->second;
}

void Cloner::reserveCells(const SceneNode& original) {
    // Objects pending destruction get cells here too, although copyNode skips them: a reference to
    // one then maps to a cell that no copy fills, not back to the original.
    m_cells.emplace(original.cell().get(), std::make_shared<ObjectCell>());
    for (const auto& c : original.components())
        m_cells.emplace(c->cell().get(), std::make_shared<ObjectCell>());
    for (const auto& child : original.children())
        reserveCells(*child);
}

std::unique_ptr<SceneNode> Cloner::copyNode(const SceneNode& original, SceneNode* parent) {
    auto node = std::make_unique<SceneNode>(original.name());
    node->m_cell = m_cells.at(original.cell().get());
    node->m_cell->object = node.get();
    node->m_tag = original.m_tag;
    node->m_layer = original.m_layer;
    node->m_activeSelf = original.m_activeSelf;
    // The parent's flag is already final here, so an active child under an inactive parent gets
    // false; the copy's root depends on its own flag alone.
    node->m_activeInHierarchy = original.m_activeSelf && (!parent || parent->m_activeInHierarchy);
    node->m_localPosition = original.m_localPosition;
    node->m_localRotation = original.m_localRotation;
    node->m_localScale = original.m_localScale;
    node->m_parent = parent;

    for (const auto& c : original.components()) {
        if (c->isDestroyPending()) continue;
        std::unique_ptr<Component> copy = c->cloneComponent();
        copy->m_cell = m_cells.at(c->cell().get());
        copy->m_cell->object = copy.get();
        copy->m_node = node.get();
        node->m_components.push_back(std::move(copy));
    }
    for (const auto& child : original.children()) {
        if (child->isDestroyPending()) continue;
        node->m_children.push_back(copyNode(*child, node.get()));
    }
    return node;
}

} // namespace engine
