// Registers every component type that scene data may name (the engine's and the game's).
// Call once before loading any scene; calling again is harmless.
#pragma once

void RegisterGameComponents();
// Names the game's physics and drawing layers (part of RegisterGameComponents).
void RegisterGameLayers();
