#pragma once
// The app-open ad manager: the main menu asks it for its ad at start and on
// focus gain. The first one created is the one in use.
#include "platform/behaviour.h"

namespace tc {

class AppOpenAD_Manager : public Behaviour {
 public:
  static AppOpenAD_Manager* instance;
  void awake() override;
  void onDestroy() override;
  virtual void showAppOpen();
  static void bind(ClassBuilder<AppOpenAD_Manager>& c);
};

}  // namespace tc
