// The game's boot component (the general boot loader as it is).
#pragma once

#include "ui/PWGameLoader.h"

class GameLoader : public engine::Behaviour<GameLoader, PWGameLoader> {};
