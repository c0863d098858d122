#pragma once
namespace tc {
// Registers the advertising layer's component types.
void registerAdTypes();
}  // namespace tc
