// LogoCamera: off with the logo.
#include "presentation/LogoCamera.h"

#include "engine/render/Camera.h"

void LogoCamera::awake() {
    if (!m_camera) m_camera = getComponent<engine::Camera>();
}

void LogoCamera::lateUpdate() {
    const engine::SceneNode* logo = m_logo.get();
    // A null reference falls through as well, so without a logo the camera switches off at its
    // first late update.
    if (logo && logo->activeInHierarchy()) return;
    if (engine::Camera* camera = m_camera.get()) camera->setEnabled(false);
    setEnabled(false);
}
