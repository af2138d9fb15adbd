// Marks a background variant under a BackgroundHandler.
#pragma once

#include "engine/scene/Component.h"

class Background : public engine::Behaviour<Background> {};
