#pragma once
// One cross-promotion tile: shows the picture of its game (fetching it when the
// manager has not got it yet) and, when pressed, opens the game's link once a
// grown-up has passed the parental gate. Until the picture is there the tile
// shows nothing and the code leaves its button as set.
#include <cstdint>
#include <string>

#include "platform/behaviour.h"
#include "platform/ui.h"

namespace tc {

struct Links;

class LoadCp : public Behaviour {
 public:
  int32_t CpID = 0;         // index into the manager's games
  Ref<Image> YourRawImage;  // carries the tile's button; its child 0 shows with the picture
  std::string link;

  void start() override;
  void OpenLink();
  Routine GetTextureOnline();
  Routine GetTextOnline();
  static void bind(ClassBuilder<LoadCp>& c);

 private:
  Links* entry() const;  // null when there is no manager or no game at CpID
  void showPicture();
};

}  // namespace tc
