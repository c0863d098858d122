/*
 * Queues photo requests and, when the queue is drained, turns each into a picture or an error text
 * for its callback; a standard exception caught from one request does not stop the rest.
 */
#include "platform/photo_camera.h"

#include "platform/engine.h"

namespace tc {

void PhotoCamera::take(PhotoRequest request, const Entity* owner, Done done) {
  pending_.push_back({std::move(request), owner ? owner->id() : EntityId{}, owner != nullptr, std::move(done)});
}

void PhotoCamera::developPending() {
  if (pending_.empty()) return;
  // Empties the queue before any callback runs, so a take made from inside one waits for the next
  // call.
  std::vector<Pending> now = std::exchange(pending_, {});
  for (Pending& p : now) {
    PhotoPicture picture;
    if (!developer_) {
      picture.error = "nothing draws the game here, so no photo can be taken";
    } else {
      try {
        picture = developer_(p.request);
      } catch (const std::exception& e) {
        picture = {};
        picture.error = e.what();
      }
    }
    if (p.hasOwner && !EntityTable::current().resolve(p.owner)) continue;
    if (!p.done) continue;
    try {
      p.done(picture);
    } catch (const std::exception& e) {
      engine().log().error(std::string("photo: ") + e.what());
    }
  }
}

}  // namespace tc
