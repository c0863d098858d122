#pragma once
namespace tc {
// Registers the engine's own component types by name (once per process).
void registerEngineTypes();
}  // namespace tc
