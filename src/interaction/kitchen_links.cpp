/*
 * Shows a character's face by index; at() throws on a bad index.
 */
#include "interaction/kitchen_links.h"

namespace tc {

void CharacterFaces::showFace(int k) { characterFace->sprite = characterface_images.at(k); }

}  // namespace tc
